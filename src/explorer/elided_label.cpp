// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/elided_label.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

QString ElidedLabel::ShownText() const {
    // Elides to the contents rectangle, so margins and frame are left out. It is worked out on
    // every call, so it follows resizes.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// A width of 0 lets layouts shrink the label below its text width, while the height stays
// QLabel's.
QSize ElidedLabel::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }

void ElidedLabel::setText(const QString& text) {
    QLabel::setText(text);
    setToolTip(text);
}

// Draws the elided text in place of QLabel's own painting, with the alignment mirrored for
// right-to-left layouts.
void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}
