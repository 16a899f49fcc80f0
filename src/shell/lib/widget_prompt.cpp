// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/widget_prompt.h"

#include "shell/lib/choice_prompt.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// Messages separate their lines with a lone carriage return, which a label
// here does not break on.
QString ForDisplay(const QString& text) {
    // The "\r\n" pair is replaced first so it becomes a single newline. Replacing lone "\r" first
    // would turn "a\r\nb" into "a\n\nb".
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Returns whatever exec reports, the chosen standard button. The plain-text format keeps text
// containing "<" from being read as rich text.
int ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, ApplicationTitle, ForDisplay(text), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace

void WidgetPrompt::showError(const QString& text) {
    ShowBox(owner, QMessageBox::Critical, text, QMessageBox::Ok);
}

void WidgetPrompt::showInfo(const QString& text) {
    ShowBox(owner, QMessageBox::Information, text, QMessageBox::Ok);
}

// Only an explicit Yes gives true; every other way the box ends counts as no.
bool WidgetPrompt::askYesNo(const QString& question) {
    return ShowBox(owner, QMessageBox::Information, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

ChoiceAnswer WidgetPrompt::askChoice(const QString& question) { return AskChoice(owner, question, ApplicationTitle); }

// A cancelled dialog gives nullopt, while an accepted empty entry gives an empty string, so
// callers can tell the two apart.
std::optional<QString> WidgetPrompt::askText(const QString& label, const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner, ApplicationTitle, ForDisplay(label), QLineEdit::Normal,
                                               initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
