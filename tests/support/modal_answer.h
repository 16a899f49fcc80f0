// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answering a modal window from inside its own event loop. A fatal failure
// (an ASSERT) in the answer returns from the answer alone, and the window it
// was meant to end would keep the test waiting for ever; so every modal
// window still open after a failed answer is closed, and the test fails at
// once instead of hanging.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

inline void CloseModalWindowsAfterFailure() {
    if (!::testing::Test::HasFatalFailure())
        return;
    // Bounded: a window that refuses to close must not loop here.
    for (int i = 0; i < 16; ++i) {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}

// Runs `answer` once the event loop runs (inside the modal window's exec()).
inline void AnswerModal(const std::function<void()>& answer, QObject* context = nullptr) {
    const auto run = [answer] {
        answer();
        CloseModalWindowsAfterFailure();
    };
    if (context)
        QTimer::singleShot(0, context, run);
    else
        QTimer::singleShot(0, run);
}
