#include "common/version.h"

QString ProgramVersion() { return QStringLiteral(TELVORIN_VERSION); }
