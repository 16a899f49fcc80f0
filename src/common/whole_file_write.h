// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
class QSaveFile;

// Opens a QSaveFile for writing a file whole, so that a write the disk
// refuses (full, over a size limit) fails at write() and commit() keeps the
// old file. Buffered, the last bytes are flushed inside commit(), and this Qt
// then renames a short file into place though the flush failed.
bool OpenWholeFileWrite(QSaveFile& file);
