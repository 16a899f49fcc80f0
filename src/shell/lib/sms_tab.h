#pragma once
#include <QWidget>

class QGroupBox;
class QHeaderView;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;

// The SMS tab: the message list, the status filter, the commands and the
// preview of the selected message.
class TSmsTab : public QWidget {
    Q_OBJECT
public:
    explicit TSmsTab(QWidget* parent = nullptr);

    QTreeWidget* ListSMS;
    QGroupBox* RadioGroup1;
    QRadioButton* Radio1;       // received unread
    QRadioButton* rPrijate;     // received read
    QRadioButton* rNeOdeslane;  // stored unsent
    QRadioButton* rOdeslane;    // stored sent
    QRadioButton* Radio2;       // all
    QPushButton* bNacist;       // read the list
    QPushButton* button9;       // new message
    QPushButton* Button8;       // reply
    QPushButton* button7;       // forward
    QPushButton* button6;       // delete
    QPushButton* button10;      // back up
    QGroupBox* GroupBox1;       // preview
    QHeaderView* HeadSMS;       // date, name and number of the selected message
    QTextEdit* RichSMS;         // its text

    void ApplyLanguage();
};
