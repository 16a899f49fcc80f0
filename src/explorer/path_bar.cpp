// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/path_bar.h"

#include <QApplication>
#include <QMouseEvent>

// A sunken label that fills its own background, whose colours mark the active pane, and that
// reports every mouse press as a click. The constructor applies the inactive colours at once, so a
// new bar never shows the default palette.
PathBar::PathBar(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setIndent(3);
    SetActive(false);
}

void PathBar::SetActive(bool isActive) {
    active = isActive;
    // The desktop's title colours: the selection colour stands for the active
    // title, a muted tone for the inactive one.
    const QPalette app = QApplication::palette();
    QPalette colours = palette();
    if (active) {
        colours.setColor(QPalette::Window, app.color(QPalette::Active, QPalette::Highlight));
        colours.setColor(QPalette::WindowText, app.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        colours.setColor(QPalette::Window, app.color(QPalette::Active, QPalette::Mid));
        colours.setColor(QPalette::WindowText, app.color(QPalette::Active, QPalette::Light));
    }
    setPalette(colours);
}

void PathBar::mousePressEvent(QMouseEvent* event) {
    // The label's own handling runs first; the click is emitted on every press, whatever the
    // button.
    QLabel::mousePressEvent(event);
    Q_EMIT clicked();
}
