// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/prompt.h"

#include <QStringList>

// The engines' messages and questions on a terminal. Messages go to standard
// error at once; nobody is there to answer a question, so each is answered
// no, cancel or with no text, and kept, so that the command can tell what was
// asked.
class TerminalPrompt : public Prompt {
public:
    void showError(const QString& text) override;
    void showInfo(const QString& text) override;
    bool askYesNo(const QString& question) override;
    ChoiceAnswer askChoice(const QString& question) override;
    std::optional<QString> askText(const QString& label, const QString& initial) override;

    // The last error shown (empty if none) and the questions asked so far.
    const QString& lastError() const { return error; }
    const QStringList& questions() const { return asked; }

private:
    QString error;
    QStringList asked;
};
