/*
 * Builds the SMS tab's widgets in code and arranges them: the message list sits top left, with the
 * status filter and a column of command buttons beside it, and the message preview sits below. The
 * constructor gives each widget an object name and a fixed Czech caption. ApplyLanguage is meant
 * to run after construction; it replaces those captions with LanguageText entries. The "#" column
 * header has no entry in ApplyLanguage and keeps its literal text.
 */
#include "shell/lib/sms_tab.h"

#include "common/language_table.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TSmsTab::TSmsTab(QWidget* parent) : QWidget(parent) {
    ListSMS = new QTreeWidget(this);
    ListSMS->setObjectName("ListSMS");
    ListSMS->setRootIsDecorated(false);
    ListSMS->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListSMS->setSelectionMode(QAbstractItemView::SingleSelection);
    ListSMS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListSMS->setHeaderLabels({"#", "Datum", "Jméno", "Číslo", "Text"});
    // Only the first four columns get fixed widths; the fifth, Text, takes whatever width is left
    // through the stretched last section.
    const int widths[] = {35, 140, 90, 110};
    for (int i = 0; i < 4; ++i)
        ListSMS->setColumnWidth(i, widths[i]);
    ListSMS->header()->setStretchLastSection(true);

    RadioGroup1 = new QGroupBox(QStringLiteral("Filtr:"), this);
    RadioGroup1->setObjectName("RadioGroup1");
    auto* filters = new QVBoxLayout(RadioGroup1);
    // The pointer member is taken by reference so the lambda fills the field itself. Every button
    // shares RadioGroup1 as parent, which makes them mutually exclusive.
    auto addRadio = [&](QRadioButton*& radio, const char* name, const char* caption) {
        radio = new QRadioButton(QString::fromUtf8(caption), RadioGroup1);
        radio->setObjectName(name);
        filters->addWidget(radio);
    };
    addRadio(Radio1, "Radio1", "Přijaté nepřečtené");
    addRadio(rPrijate, "rPrijate", "Přijaté přečtené");
    addRadio(rNeOdeslane, "rNeOdeslane", "Uložené neodeslané");
    addRadio(rOdeslane, "rOdeslane", "Uložené odeslané");
    addRadio(Radio2, "Radio2", "Všechny (bez filtru)");
    // One filter is checked from the start, so some filter is always chosen.
    Radio1->setChecked(true);

    auto* commands = new QVBoxLayout;
    auto addButton = [&](QPushButton*& button, const char* name, const char* caption) {
        button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(name);
        commands->addWidget(button);
    };
    addButton(bNacist, "bNacist", "Načíst SMS");
    addButton(button9, "button9", "Nová SMS");
    addButton(Button8, "Button8", "Odpovědět");
    addButton(button7, "button7", "Předat");
    addButton(button6, "button6", "Smazat");
    addButton(button10, "button10", "Zálohovat");
    // Deleting a stored message is offered but not done by this program.
    button6->setEnabled(false);
    // The stretch keeps the buttons packed at the top of their column instead of spread over its
    // height.
    commands->addStretch(1);

    GroupBox1 = new QGroupBox(QStringLiteral("Náhled SMS"), this);
    GroupBox1->setObjectName("GroupBox1");
    // A free-standing header view serves as a one-row label strip. It only has sections once a
    // model gives it columns, which is why a model with no rows and three columns is attached.
    HeadSMS = new QHeaderView(Qt::Horizontal, GroupBox1);
    HeadSMS->setObjectName("HeadSMS");
    auto* sections = new QStandardItemModel(0, 3, HeadSMS);
    HeadSMS->setModel(sections);
    HeadSMS->setSectionsClickable(false);
    HeadSMS->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With stretching off, the 1500-pixel third section simply runs past the right edge rather
    // than being squeezed.
    HeadSMS->setStretchLastSection(false);
    HeadSMS->resizeSection(0, 150);
    HeadSMS->resizeSection(1, 150);
    HeadSMS->resizeSection(2, 1500);
    // Blanks the labels, which a QStandardItemModel would otherwise show as the numbers 1, 2 and
    // 3.
    for (int i = 0; i < 3; ++i)
        sections->setHeaderData(i, Qt::Horizontal, QString());
    RichSMS = new QTextEdit(GroupBox1);
    RichSMS->setObjectName("RichSMS");
    RichSMS->setReadOnly(true);
    auto* preview = new QVBoxLayout(GroupBox1);
    preview->addWidget(HeadSMS);
    preview->addWidget(RichSMS, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(RadioGroup1);
    side->addLayout(commands, 1);
    auto* upper = new QHBoxLayout;
    upper->addWidget(ListSMS, 1);
    upper->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    // Stretch factors 3 and 2 give the list area three fifths of any spare height and the preview
    // two fifths.
    layout->addLayout(upper, 3);
    layout->addWidget(GroupBox1, 2);
}

void TSmsTab::ApplyLanguage() {
    QTreeWidgetItem* header = ListSMS->headerItem();
    header->setText(1, LanguageText(11));
    header->setText(2, LanguageText(9));
    header->setText(3, LanguageText(12));
    header->setText(4, LanguageText(13));
    RadioGroup1->setTitle(LanguageText(14));
    rPrijate->setText(LanguageText(15));
    rOdeslane->setText(LanguageText(16));
    rNeOdeslane->setText(LanguageText(17));
    Radio1->setText(LanguageText(85));
    Radio2->setText(LanguageText(86));
    bNacist->setText(LanguageText(18));
    button9->setText(LanguageText(19));
    Button8->setText(LanguageText(20));
    button7->setText(LanguageText(21));
    button6->setText(LanguageText(22));
    button10->setText(LanguageText(23));
    GroupBox1->setTitle(LanguageText(108));
}
