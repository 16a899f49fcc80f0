// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/chyba.h"

// A command line that cannot be used: the program prints the message and the
// usage, and ends with status 2. (Catch it before Chyba.)
class UsageError : public Chyba {
public:
    using Chyba::Chyba;
};
