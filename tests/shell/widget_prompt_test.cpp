// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/choice_prompt.h"
#include "shell/lib/widget_prompt.h"
#include "support/wait.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the modal window of type W once it is shown.
template <typename W>
void WhenShown(std::function<void(W&)> answer) {
    // Must be called before the blocking prompt call that shows the window. The answer polls until
    // a visible modal window of type W is active, then acts on it. If it never appears, the ASSERT
    // fails and nothing is answered.
    AnswerModal([answer] {
        W* window = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            window = qobject_cast<W*>(QApplication::activeModalWidget());
            return window && window->isVisible();
        }));
        answer(*window);
    });
}

}  // namespace

TEST(WidgetPrompt, MessageBoxesCarryTheTitleAndIcon) {
    WidgetPrompt prompt;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Records what the box shows, then clicks Ok to end its modal run.
    auto record = [&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        box.button(QMessageBox::Ok)->click();
    };
    WhenShown<QMessageBox>(record);
    prompt.showError("first\rsecond");
    EXPECT_EQ(title, "Telvorin Controller");
    // A carriage return in the message is shown as a line break.
    EXPECT_EQ(text, "first\nsecond");
    EXPECT_EQ(icon, QMessageBox::Critical);

    WhenShown<QMessageBox>(record);
    prompt.showInfo("done");
    EXPECT_EQ(icon, QMessageBox::Information);

    // Yes makes askYesNo true; No makes it false.
    WhenShown<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(prompt.askYesNo("Copy?"));
    WhenShown<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    EXPECT_FALSE(prompt.askYesNo("Copy?"));
}

TEST(WidgetPrompt, TextAndChoiceAnswers) {
    WidgetPrompt prompt;
    WhenShown<QInputDialog>([](QInputDialog& box) {
        EXPECT_EQ(box.windowTitle(), "Telvorin Controller");
        // The second argument of askText is the text the input box starts with.
        EXPECT_EQ(box.textValue(), "COM");
        box.setTextValue("COM12");
        box.accept();
    });
    EXPECT_EQ(prompt.askText("Port name:", "COM").value_or(""), "COM12");
    // A rejected input box gives no value.
    WhenShown<QInputDialog>([](QInputDialog& box) { box.reject(); });
    EXPECT_FALSE(prompt.askText("Port name:", "COM").has_value());

    WhenShown<TForm8>([](TForm8& form) {
        EXPECT_EQ(form.windowTitle(), "Telvorin Controller");
        // Button4 makes askChoice return the value 9.
        form.Button4->click();
    });
    EXPECT_EQ(static_cast<int>(prompt.askChoice("a.txt?")), 9);
}
