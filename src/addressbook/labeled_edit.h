// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;

// A single-line edit field with its caption above it.
class LabeledEdit : public QWidget {
    Q_OBJECT
public:
    explicit LabeledEdit(const QString& caption, QWidget* parent = nullptr);

    QLabel* EditLabel;
    QLineEdit* Edit;
};
