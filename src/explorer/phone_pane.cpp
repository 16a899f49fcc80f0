#include "explorer/phone_pane.h"

#include "explorer/pane_list.h"
#include "explorer/path_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

PhonePane::PhonePane(QWidget* tab) : QObject(tab) {
    // The one phone family the program speaks to; the selector changes nothing.
    Combo2 = new QComboBox(tab);
    Combo2->setObjectName("Combo2");
    Combo2->addItem(QStringLiteral("Telvorin"));
    Label2 = new QLabel(tab);
    Label2->setObjectName("Label2");
    // Usable only while the phone's current folder lies below its top level.
    Button3 = new QPushButton(QStringLiteral("\\"), tab);
    Button3->setObjectName("Button3");
    Button3->setEnabled(false);
    Button5 = new QPushButton(QStringLiteral(".."), tab);
    Button5->setObjectName("Button5");
    Button5->setEnabled(false);
    sMOCesta = new PathBar(tab);
    sMOCesta->setObjectName("sMOCesta");
    // Enabled once connected.
    Button17 = new QPushButton(QStringLiteral("*"), tab);
    Button17->setObjectName("Button17");
    Button17->setEnabled(false);
    ListMO = new PaneList(true, tab);
    ListMO->setObjectName("ListMO");
    ListMO->SetColumnCaptions(QStringLiteral("Jméno"), QStringLiteral("Velikost"), QStringLiteral("Datum"));
}
