#include "common/whole_file_write.h"

#include <QSaveFile>

bool OpenWholeFileWrite(QSaveFile& file) { return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
