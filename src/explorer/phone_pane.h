#pragma once
#include <QObject>

class PaneList;
class PathBar;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The right half of the file explorer: the phone-model selector, the memory
// label, the path bar, the navigation buttons and the list of one folder of
// the phone. The list is filled from the phone's folder listing; the controls
// are children of the explorer tab, which lays them out.
class PhonePane : public QObject {
    Q_OBJECT
public:
    explicit PhonePane(QWidget* tab);

    QComboBox* Combo2;
    QLabel* Label2;
    QPushButton* Button3;
    QPushButton* Button5;
    PathBar* sMOCesta;
    QPushButton* Button17;
    PaneList* ListMO;
};
