// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/labeled_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LabeledEdit::LabeledEdit(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    EditLabel = new QLabel(caption, this);
    Edit = new QLineEdit(this);
    // Nothing fills or stores the fields yet, so nothing may be typed in.
    Edit->setReadOnly(true);
    EditLabel->setBuddy(Edit);
    layout->addWidget(EditLabel);
    layout->addWidget(Edit);
}
