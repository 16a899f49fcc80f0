// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/prompt.h"

#include <QPointer>
#include <QWidget>

// The title of every message box, input box and question.
inline const QString ApplicationTitle = QStringLiteral("Telvorin Controller");

// The prompt a person answers: message boxes and input boxes titled
// "Telvorin Controller" and the five-answer prompt, over the main window.
class WidgetPrompt : public Prompt {
public:
    explicit WidgetPrompt(QWidget* owner = nullptr) : owner(owner) {}
    void setOwner(QWidget* window) { owner = window; }

    void showError(const QString& text) override;
    void showInfo(const QString& text) override;
    bool askYesNo(const QString& question) override;
    ChoiceAnswer askChoice(const QString& question) override;
    std::optional<QString> askText(const QString& label, const QString& initial) override;

private:
    QPointer<QWidget> owner;
};
