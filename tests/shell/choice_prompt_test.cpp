// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/language_table.h"
#include "shell/lib/choice_prompt.h"
#include "support/wait.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the prompt once it is shown modally, then returns what
// AskChoice returned.
int AskAndAnswer(const QString& question, const std::function<void(TForm8&)>& answer) {
    AnswerModal([answer] {
        TForm8* form = nullptr;
        // The helper waits for the active modal widget to be a visible TForm8; a failed ASSERT
        // leaves the lambda without answering.
        ASSERT_TRUE(waitUntil([&] {
            form = qobject_cast<TForm8*>(QApplication::activeModalWidget());
            return form && form->isVisible();
        }));
        answer(*form);
    });
    // The returned code is taken as an int so tests can compare it with plain numbers.
    return static_cast<int>(AskChoice(nullptr, question, QStringLiteral("Telvorin Controller")));
}

}  // namespace

TEST(ChoicePrompt, EachButtonAnswersItsCode) {
    QStringList lines;
    for (int n = 1; n <= 155; ++n)
        lines << QStringLiteral("line %1").arg(n);
    LanguageTable::setLines(lines);
    const struct {
        QPushButton* TForm8::*button;
        int code;
        const char* caption;
    } cases[] = {
        {&TForm8::Button1, 6, "line 77"}, {&TForm8::Button2, 10, "line 78"}, {&TForm8::Button3, 7, "line 79"},
        {&TForm8::Button4, 9, "line 80"}, {&TForm8::Button5, 2, "line 81"},
    };
    for (const auto& c : cases) {
        QString caption;
        const int code = AskAndAnswer("mmc\\a.txt?", [&](TForm8& form) {
            // The caption is read before the click that answers and ends the prompt.
            caption = (form.*c.button)->text();
            QTest::mouseClick(form.*c.button, Qt::LeftButton);
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(caption.toStdString(), c.caption);
    }
}

TEST(ChoicePrompt, EnterAnswersYesAndTheCloseBoxCancels) {
    EXPECT_EQ(AskAndAnswer("a?",
                           [](TForm8& form) {
                               // Button1 has the focus when the prompt appears, so Return presses
                               // it and gives 6. Enter does the same.
                               EXPECT_EQ(form.focusWidget(), form.Button1);
                               QTest::keyClick(&form, Qt::Key_Return);
                           }),
              6);
    EXPECT_EQ(AskAndAnswer("a?", [](TForm8& form) { QTest::keyClick(&form, Qt::Key_Enter); }), 6);
    // Closing the window and pressing Escape both give 2.
    EXPECT_EQ(AskAndAnswer("a?", [](TForm8& form) { form.close(); }), 2);
    EXPECT_EQ(AskAndAnswer("a?", [](TForm8& form) { QTest::keyClick(&form, Qt::Key_Escape); }), 2);
}

TEST(ChoicePrompt, LongQuestionWidensTheWindowShortOneKeepsIt) {
    TForm8 shortForm(nullptr);
    shortForm.question = "a.txt?";
    shortForm.caption = "Telvorin Controller";
    shortForm.show();
    // A short question keeps these fixed sizes and button positions.
    EXPECT_EQ(shortForm.width(), 360);
    EXPECT_EQ(shortForm.height(), 86);
    EXPECT_EQ(shortForm.windowTitle(), "Telvorin Controller");
    EXPECT_EQ(shortForm.Button5->geometry().left(), 288);
    EXPECT_EQ(shortForm.Button1->geometry().top(), 56);

    TForm8 longForm(nullptr);
    // The 80 x's make the label wider than the short window.
    longForm.question = QStringLiteral("/home/user/") + QString(80, QLatin1Char('x')) + QStringLiteral("/file.txt exists. Overwrite?");
    longForm.show();
    EXPECT_GT(longForm.Label1->width(), 300);
    // The window grows to the label's width plus 20 and never cuts the text, since the label is at
    // least as wide as the text's advance.
    EXPECT_EQ(longForm.width(), longForm.Label1->width() + 20);
    EXPECT_EQ(longForm.Label1->text(), longForm.question);
    EXPECT_GE(longForm.Label1->width(), longForm.Label1->fontMetrics().horizontalAdvance(longForm.question));
}
