// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Files that try to make a reader run out of memory, and a way to see that
// it did not.

// How far the process's peak resident memory rose while `work` ran, in KiB.
// Run the hostile case before anything else large in the test: the peak only
// rises.
long PeakMemoryGrowthKiB(const std::function<void()>& work);

// A file of `size` zero bytes that takes no room on the disk.
bool MakeSparseFile(const QString& path, qint64 size);

// A zip archive whose one member `name` inflates to `inflated` zero bytes,
// written without ever holding them; the archive's headers claim `claimed`
// bytes (the truth when negative).
bool MakeZipBomb(const QString& path, const QByteArray& name, qint64 inflated, qint64 claimed = -1);
