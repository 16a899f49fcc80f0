// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// Writes a zip archive with these members (stored uncompressed when `store`,
// so a test can find and damage a member's bytes); false on failure.
bool MakeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& members, bool store = false);
