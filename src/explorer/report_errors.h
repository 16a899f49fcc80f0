// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/chyba.h"
#include "common/prompt.h"

#include <utility>

// Runs a user command and shows a raised Chyba in an error box, the way the
// program's general error handling does: an error never travels through the
// event loop.
template <typename Command>
void ReportingErrors(Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const Chyba& error) {
        Prompt::current().showError(error.message());
    }
}
