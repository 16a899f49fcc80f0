// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/whole_file_write.h"

#include <QSaveFile>

// Unbuffered sends each write() straight to the file, so a full disk fails there rather than
// inside commit().
bool OpenWholeFileWrite(QSaveFile& file) { return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
