// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>
#include <array>

class LabeledEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The address-book tab: a contact list above four pages of contact fields,
// and the commands to load, add, delete and save records. Reading the
// phone's phonebook is not settled, so the page is display-only: every
// command is disabled and the list and the fields stay empty.
class TAddressBookTab : public QWidget {
    Q_OBJECT
public:
    explicit TAddressBookTab(QWidget* parent = nullptr);

    QTreeWidget* ListView1;
    QTabWidget* Page2;
    QWidget* TabSheet5;
    QWidget* TabSheet6;
    QWidget* TabSheet7;
    QWidget* TabSheet8;
    QPushButton* BitBtn1;  // load from the phone
    QPushButton* BitBtn2;  // load from a file
    QPushButton* BitBtn3;  // save to the phone
    QPushButton* BitBtn4;  // save to a file
    QPushButton* BitBtn5;  // new record
    QPushButton* BitBtn6;  // delete record

    // LabeledEdit1 to LabeledEdit33.
    LabeledEdit* labeledEdit(int n) const { return edits.at(static_cast<size_t>(n - 1)); }

    // Captions of the pages, the field labels and the buttons from the
    // language table; the list's column captions stay.
    void ApplyLanguage();

private:
    std::array<LabeledEdit*, 33> edits{};
};
