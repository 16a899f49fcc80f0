// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/prompt.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The five-answer question asked for each file of a copy or delete that
// would overwrite or remove files one after another: yes, yes to all, no, no
// to all, cancel.
class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* owner);

    // Set before the window is shown.
    QString question;
    QString caption;

    QLabel* Label1;
    QPushButton* Button1;  // 6, yes
    QPushButton* Button2;  // 10, yes to all
    QPushButton* Button3;  // 7, no
    QPushButton* Button4;  // 9, no to all
    QPushButton* Button5;  // 2, cancel

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    // The close box answers "cancel".
    void reject() override;
};

// Shows the prompt modally over `owner` and returns the answer.
ChoiceAnswer AskChoice(QWidget* owner, const QString& question, const QString& caption);
