// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/choice_prompt.h"

#include "common/language_table.h"
#include "common/prompt.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int ClientWidth = 360;
constexpr int ClientHeight = 86;
// A question wider than this widens the window to the question plus a margin.
constexpr int WidestQuestion = 300;
constexpr int QuestionMargin = 20;
constexpr int ButtonTop = 56;
constexpr int ButtonWidth = 65;
constexpr int ButtonHeight = 25;
}  // namespace

// The window has a fixed size. It holds the label and five buttons spaced 70 px apart, and is only
// widened by FormShow for a long question.
TForm8::TForm8(QWidget* owner) : QDialog(owner) {
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->move(8, 24);
    const struct {
        QPushButton** button;
        const char* name;
        int left;
        ChoiceAnswer answer;
    } buttons[] = {
        {&Button1, "Button1", 8, ChoiceAnswer::Yes},  {&Button2, "Button2", 78, ChoiceAnswer::YesToAll},
        {&Button3, "Button3", 148, ChoiceAnswer::No}, {&Button4, "Button4", 218, ChoiceAnswer::NoToAll},
        {&Button5, "Button5", 288, ChoiceAnswer::Cancel},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(b.name);
        button->setGeometry(b.left, ButtonTop, ButtonWidth, ButtonHeight);
        // exec() returns the value passed to done(), so each button ends the dialog with its
        // ChoiceAnswer as the result, and AskChoice casts that back.
        const int code = static_cast<int>(b.answer);
        connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
        *b.button = button;
    }
    Button1->setDefault(true);
}

// The button texts are set on every show, so they follow the language table that is current at
// that moment.
void TForm8::FormShow() {
    Label1->setText(question);
    Label1->adjustSize();
    // Only the window width follows the question; the buttons keep their fixed lefts. For example,
    // a 400 px label gives a 420 px window.
    if (Label1->width() > WidestQuestion)
        setFixedSize(Label1->width() + QuestionMargin, ClientHeight);
    setWindowTitle(caption);
    Button1->setText(LanguageText(LangLine::Yes));
    Button2->setText(LanguageText(LangLine::YesToAll));
    Button3->setText(LanguageText(LangLine::No));
    Button4->setText(LanguageText(LangLine::NoToAll));
    Button5->setText(LanguageText(LangLine::Cancel));
    // Enter answers "yes".
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm8::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Escape and the close box both go through reject(), so they end with Cancel, the same code as
// Button5.
void TForm8::reject() { done(static_cast<int>(ChoiceAnswer::Cancel)); }

ChoiceAnswer AskChoice(QWidget* owner, const QString& question, const QString& caption) {
    TForm8 form(owner);
    form.question = question;
    form.caption = caption;
    // `question` and `caption` are set before exec(), because FormShow reads them when the window
    // is shown.
    return static_cast<ChoiceAnswer>(form.exec());
}
