// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/prompt.h"

#include <QStringList>
#include <QList>
#include <optional>

// Answers the program's questions from a script and records every text shown,
// so a test can run a whole modal flow without a person. Installs itself for
// its lifetime.
class ScriptedPrompt : public Prompt {
public:
    ScriptedPrompt() { Prompt::install(this); }
    ~ScriptedPrompt() override { Prompt::install(nullptr); }

    QStringList errors;
    QStringList infos;
    QStringList questions;

    // Answers given in order; when a list runs out the answer is "no" / cancel.
    QList<bool> yesNoAnswers;
    QList<ChoiceAnswer> choiceAnswers;
    QList<std::optional<QString>> textAnswers;

    void showError(const QString& text) override { errors << text; }
    void showInfo(const QString& text) override { infos << text; }
    bool askYesNo(const QString& question) override {
        questions << question;
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
    }
    ChoiceAnswer askChoice(const QString& question) override {
        questions << question;
        return choiceAnswers.isEmpty() ? ChoiceAnswer::Cancel : choiceAnswers.takeFirst();
    }
    std::optional<QString> askText(const QString& label, const QString&) override {
        questions << label;
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.takeFirst();
    }
};
