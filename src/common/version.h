#pragma once
#include <QString>

// The version of this release, the same for every program of the package.
QString ProgramVersion();
