// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLabel>

// A one-line label that keeps to the width it is given: text that does not
// fit ends in "…", and the whole text is always its tooltip. text() is the
// whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Sets the text and its tooltip (hides QLabel::setText, which is not
    // virtual: keep the pointer typed as ElidedLabel).
    void setText(const QString& text);

    // The text as it fits the label's width now.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
