// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/terminal_prompt.h"

#include "cli/lib/terminal_output.h"

void TerminalPrompt::showError(const QString& text) {
    // Kept in the one-line form PrintMessage prints, for lastError().
    error = text.simplified();
    PrintMessage(text);
}

void TerminalPrompt::showInfo(const QString& text) { PrintMessage(text); }

bool TerminalPrompt::askYesNo(const QString& question) {
    // The question is recorded for questions() and answered no, since no one is there to answer.
    asked << question;
    return false;
}

ChoiceAnswer TerminalPrompt::askChoice(const QString& question) {
    asked << question;
    return ChoiceAnswer::Cancel;
}

std::optional<QString> TerminalPrompt::askText(const QString& label, const QString&) {
    asked << label;
    return std::nullopt;
}
