#pragma once
#include "common/prompt.h"

#include <QStringList>

// The engines' messages and questions on a terminal. Messages go to standard
// error at once; nobody is there to answer a question, so each is answered
// as the running command has decided beforehand (by default: no, cancel, no
// text) and kept, so that the command can tell what was asked.
class TerminalPrompt : public Prompt {
public:
    void showError(const QString& text) override;
    void showInfo(const QString& text) override;
    bool askYesNo(const QString& question) override;
    ChoiceAnswer askChoice(const QString& question) override;
    std::optional<QString> askText(const QString& label, const QString& initial) override;

    // How the questions of this command are answered.
    void answerYesNo(bool yes) { yesNoAnswer = yes; }
    void answerChoice(ChoiceAnswer answer) { choiceAnswer = answer; }
    void answerText(std::optional<QString> text) { textAnswer = std::move(text); }

    // The last error shown (empty if none) and the questions asked so far.
    const QString& lastError() const { return error; }
    const QStringList& questions() const { return asked; }

private:
    bool yesNoAnswer = false;
    ChoiceAnswer choiceAnswer = ChoiceAnswer::Cancel;
    std::optional<QString> textAnswer;
    QString error;
    QStringList asked;
};
