// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace phonesim {

// Folders every phone has for its installer: the Java and theme folders.
void ensureSystemFolders(const QString& root);
// A phone with something on it: pictures, ringtones, Java games, documents,
// some files over 8 KiB, names with Czech letters and XML entities.
bool buildDemoTree(const QString& root, QString* error);

}  // namespace phonesim
