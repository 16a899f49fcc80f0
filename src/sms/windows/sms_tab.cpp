// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/windows/sms_tab.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "link/serial_channel.h"
#include "sms/codec/sms_compare.h"
#include "sms/engine/sms_backup_file.h"
#include "sms/engine/sms_engine.h"
#include "sms/windows/compose_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QStandardPaths>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The selected filter text decides the backup format in askBackupFile, where it is compared by
// value.
const QString BiffFilter = QStringLiteral("Excel soubor (*.xls)");
const QString CsvFilter = QStringLiteral("CSV UTF-8 (*.csv)");

std::optional<std::pair<QString, BackupFormat>> askBackupFile(QWidget* parent) {
    QString filter = BiffFilter;
    // The documents folder, or the home folder where there is none yet.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Overwriting is not confirmed here; Button10Click asks about the final path once
    // BackupFileName has settled it.
    const QString name = QFileDialog::getSaveFileName(
        parent, QString(), QDir(documents).exists() ? documents + QLatin1Char('/') : QDir::homePath() + QLatin1Char('/'),
        BiffFilter + QStringLiteral(";;") + CsvFilter, &filter, QFileDialog::DontConfirmOverwrite);
    // Empty when the dialog is cancelled.
    if (name.isEmpty())
        return std::nullopt;
    // Any filter other than the CSV one, including the initial one left unchanged, gives Biff.
    return std::make_pair(name, filter == CsvFilter ? BackupFormat::Csv : BackupFormat::Biff);
}

}  // namespace

TSmsTab::TSmsTab(SerialChannel& port, QWidget* parent)
    : QWidget(parent), port(port), sms(std::make_unique<SmsEngine>(port)) {
    ListSMS = new QTreeWidget(this);
    ListSMS->setObjectName("ListSMS");
    ListSMS->setRootIsDecorated(false);
    ListSMS->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListSMS->setSelectionMode(QAbstractItemView::SingleSelection);
    ListSMS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListSMS->setHeaderLabels({"#", "Datum", "Jméno", "Číslo", "Text"});
    // These are the widths of the first four columns; the text column stretches over the rest.
    const int widths[] = {35, 140, 90, 110};
    for (int i = 0; i < 4; ++i)
        ListSMS->setColumnWidth(i, widths[i]);
    ListSMS->header()->setStretchLastSection(true);
    ListSMS->header()->setSectionsClickable(true);
    ListSMS->header()->setSortIndicatorShown(true);
    ListSMS->header()->setSortIndicator(0, Qt::AscendingOrder);
    connect(ListSMS->header(), &QHeaderView::sectionClicked, this, &TSmsTab::ListSMSColumnClick);
    connect(ListSMS, &QTreeWidget::itemSelectionChanged, this, &TSmsTab::ListSMSSelectItem);

    RadioGroup1 = new QGroupBox(QStringLiteral("Filtr:"), this);
    RadioGroup1->setObjectName("RadioGroup1");
    auto* filters = new QVBoxLayout(RadioGroup1);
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
    commands->addStretch(1);
    // Reply, forward and delete act on the selected message.
    for (QPushButton* button : {Button8, button7, button6})
        button->setEnabled(false);
    connect(bNacist, &QPushButton::clicked, this, &TSmsTab::bNacistClick);
    connect(button9, &QPushButton::clicked, this, &TSmsTab::Button9Click);
    connect(Button8, &QPushButton::clicked, this, &TSmsTab::Button8Click);
    connect(button7, &QPushButton::clicked, this, &TSmsTab::Button7Click);
    connect(button6, &QPushButton::clicked, this, &TSmsTab::button6Click);
    connect(button10, &QPushButton::clicked, this, &TSmsTab::Button10Click);

    GroupBox1 = new QGroupBox(QStringLiteral("Náhled SMS"), this);
    GroupBox1->setObjectName("GroupBox1");
    // A header view with no rows serves as a strip of three cells: the date, name and number of
    // the selected message are its section titles.
    HeadSMS = new QHeaderView(Qt::Horizontal, GroupBox1);
    HeadSMS->setObjectName("HeadSMS");
    auto* sections = new QStandardItemModel(0, 3, HeadSMS);
    HeadSMS->setModel(sections);
    HeadSMS->setSectionsClickable(false);
    HeadSMS->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    HeadSMS->setStretchLastSection(false);
    // A flat strip one line high; the number in the wide last section starts
    // at its left edge, where it can be seen.
    HeadSMS->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // One line of text plus a small margin.
    HeadSMS->setFixedHeight(HeadSMS->fontMetrics().height() + 8);
    HeadSMS->resizeSection(0, 150);
    HeadSMS->resizeSection(1, 150);
    HeadSMS->resizeSection(2, 1500);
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
    layout->addLayout(upper, 3);
    layout->addWidget(GroupBox1, 2);

    // Held as functions, so the file dialog and the modal run of the compose window can be
    // replaced.
    chooseBackupFile = [this] { return askBackupFile(this); };
    runComposeWindow = [](TForm7& window) { window.exec(); };
    connect(sms.get(), &SmsEngine::listRead, this, &TSmsTab::showRows);
    // After a delete, the list is read again with the current filter.
    connect(sms.get(), &SmsEngine::removed, this, &TSmsTab::bNacistClick);
}

TSmsTab::~TSmsTab() = default;

// Every byte from the port goes to the engine, which drops it when nothing runs.
void TSmsTab::smsBytesReceived(const QByteArray& bytes) { sms->received(bytes); }

void TSmsTab::bNacistClick() {
    if (!port.Connected()) {
        Prompt::current().showError(LanguageText(LangLine::PortNotOpen));
        return;
    }
    // The list is emptied before reading, so a failed read leaves it empty and not stale.
    ListSMS->clear();
    shown.clear();
    // Radio1, unread received messages, is the fallback when no other radio is checked.
    SmsStatusFilter filter = SmsStatusFilter::ReceivedUnread;
    if (rPrijate->isChecked())
        filter = SmsStatusFilter::ReceivedRead;
    else if (rNeOdeslane->isChecked())
        filter = SmsStatusFilter::StoredUnsent;
    else if (rOdeslane->isChecked())
        filter = SmsStatusFilter::StoredSent;
    else if (Radio2->isChecked())
        filter = SmsStatusFilter::All;
    // Registered before readList, so a refusal emitted inside readList is caught too.
    whenNextFails([this](const QString& message) { listFailed(message); });
    sms->readList(filter);
}

void TSmsTab::whenNextFails(const std::function<void(const QString&)>& handler) {
    // Only the failure of the operation started next: a refusal because
    // another one runs, or that operation's own end.
    const auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(sms.get(), &SmsEngine::failed, this, [connection, handler](const QString& message) {
        QObject::disconnect(*connection);
        handler(message);
    });
    // finished also cuts it, once, so a later operation's failure does not reach this handler
    // after one that ended well. A refusal emits failed but no finished, so in that case only the
    // first lambda removes the handler.
    connect(sms.get(), &SmsEngine::finished, this, [connection] { QObject::disconnect(*connection); },
            Qt::SingleShotConnection);
}

void TSmsTab::listFailed(const QString& message) {
    Prompt::current().showError(LanguageText(LangLine::ErrorPrefix) + message);
    // Emitted after a failure too, so listeners see the emptied list.
    Q_EMIT listUpdated();
}

void TSmsTab::showRows(QList<SmsRow> rows) {
    shown = std::move(rows);
    // New rows are sorted by the column and direction already chosen; the first one is then
    // selected and previewed.
    sortRows();
    if (ListSMS->topLevelItemCount() > 0)
        ListSMS->setCurrentItem(ListSMS->topLevelItem(0));
    ListSMS->setFocus();
    Q_EMIT listUpdated();
}

void TSmsTab::ListSMSColumnClick(int column) {
    // Clicking the same column again flips the direction, and another column starts ascending.
    // From column 1 ascending, clicking 1 gives descending, then clicking 3 gives column 3
    // ascending.
    descending = column == sortColumn && !descending;
    sortColumn = column;
    const SmsRow* selected = selectedRow();
    // sortRows rebuilds every item, so the selection is found again by the message's store
    // indexes.
    const QList<int> keep = selected ? selected->indexes : QList<int>();
    sortRows();
    // With nothing selected, keep is empty and nothing is selected again; sortRows has then
    // cleared the preview.
    for (int i = 0; i < shown.size(); ++i)
        if (!keep.isEmpty() && shown[i].indexes == keep)
            ListSMS->setCurrentItem(ListSMS->topLevelItem(i));
}

void TSmsTab::sortRows() {
    std::sort(shown.begin(), shown.end(), [this](const SmsRow& a, const SmsRow& b) {
        const int order = SMSCompare(a, b, sortColumn);
        // The sign of SMSCompare orders the rows, and the direction flips the test.
        return descending ? order > 0 : order < 0;
    });
    ListSMS->header()->setSortIndicator(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Selection signals are held back while the items are cleared and rebuilt; the preview is
    // refreshed once, at the end.
    const QSignalBlocker quiet(ListSMS);
    ListSMS->clear();
    for (const SmsRow& row : shown) {
        // Items follow the order of shown, so an item's index is its row's index in shown, which
        // selectedRow relies on.
        auto* item = new QTreeWidgetItem(ListSMS, row.cells());
        if (row.unreadable || row.incomplete) {
            // Shown as what could be read, and marked as such.
            for (int c = 0; c < item->columnCount(); ++c)
                item->setForeground(c, palette().color(QPalette::Disabled, QPalette::Text));
            // Column 4 is the message text.
            QFont italic = item->font(4);
            italic.setItalic(true);
            item->setFont(4, italic);
        }
    }
    ListSMSSelectItem();
}

const SmsRow* TSmsTab::selectedRow() const {
    const QTreeWidgetItem* item = ListSMS->currentItem();
    // A current item that is not selected counts as no selection.
    if (!item || !item->isSelected())
        return nullptr;
    const int at = ListSMS->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    // The pointer points into shown and stays valid only until shown changes.
    return at >= 0 && at < shown.size() ? &shown[at] : nullptr;
}

void TSmsTab::ListSMSSelectItem() {
    const SmsRow* row = selectedRow();
    RichSMS->clear();
    auto* sections = HeadSMS->model();
    sections->setHeaderData(0, Qt::Horizontal, row ? row->date : QString());
    sections->setHeaderData(1, Qt::Horizontal, row ? row->name : QString());
    sections->setHeaderData(2, Qt::Horizontal, row ? row->number : QString());
    if (row)
        RichSMS->setPlainText(row->text);
    // Reply, forward and delete can be used exactly while a row is selected.
    for (QPushButton* button : {Button8, button7, button6})
        button->setEnabled(row != nullptr);
}

void TSmsTab::openComposeWindow(const QString& number, const QString& text) {
    // The window lives in this call and shares the tab's engine, so the bytes handed to the tab
    // reach its send.
    TForm7 compose(port, *sms, window());
    // An empty number or text leaves that field as the window starts it.
    if (!number.isEmpty())
        compose.Combo2->setEditText(number);
    if (!text.isEmpty())
        compose.RichSMS->setPlainText(text);
    runComposeWindow(compose);
}

void TSmsTab::Button9Click() {
    if (!port.Connected()) {
        Prompt::current().showError(LanguageText(LangLine::PortNotOpen));
        return;
    }
    openComposeWindow({}, {});
}

void TSmsTab::Button8Click() {
    // A reply takes the sender's number and starts with an empty text.
    if (const SmsRow* row = selectedRow())
        openComposeWindow(row->number, {});
}

void TSmsTab::Button7Click() {
    // A forward takes the preview's text, which ListSMSSelectItem filled from the selected row,
    // and no number.
    if (selectedRow())
        openComposeWindow({}, RichSMS->toPlainText());
}

void TSmsTab::button6Click() {
    const SmsRow* row = selectedRow();
    // With no row, or a row with no store indexes, nothing happens.
    if (!row || row->indexes.isEmpty())
        return;
    if (!port.Connected()) {
        Prompt::current().showError(LanguageText(LangLine::PortNotOpen));
        return;
    }
    // Copied out of the row, because the pointer into shown does not outlive a change of the list.
    const QList<int> indexes = row->indexes;
    if (!Prompt::current().askYesNo(LanguageText(LangLine::AskDeleteInPhone)))
        return;
    // Every part of a long message goes; the list is read again after it.
    whenNextFails(
        [](const QString& message) { Prompt::current().showError(LanguageText(LangLine::ErrorPrefix) + message); });
    sms->remove(indexes);
}

void TSmsTab::Button10Click() {
    // There is nothing to back up when the list is empty.
    if (shown.isEmpty())
        return;
    const auto chosen = chooseBackupFile();
    if (!chosen)
        return;
    const QString path = BackupFileName(chosen->first, chosen->second);
    // Overwriting is asked about here, for the final path, because the file dialog was told not to
    // ask.
    if (QFileInfo::exists(path) && !Prompt::current().askYesNo(path + LanguageText(LangLine::AlreadyExistsOverwrite)))
        return;
    // Rows are written in the order they are shown, as sorted.
    QList<QStringList> cells;
    for (const SmsRow& row : shown)
        cells.append(row.cells());
    // An empty result means the file was written.
    const QString failure = WriteSmsBackup(path, cells, chosen->second);
    if (!failure.isEmpty())
        Prompt::current().showError(LanguageText(LangLine::FileError) + path + QStringLiteral(": ") + failure);
}

void TSmsTab::ApplyLanguage() {
    // Column 0, "#", keeps its text in every language.
    QTreeWidgetItem* header = ListSMS->headerItem();
    header->setText(1, LanguageText(LangLine::DateColumn));
    header->setText(2, LanguageText(LangLine::NameColumn));
    header->setText(3, LanguageText(LangLine::NumberColumn));
    header->setText(4, LanguageText(LangLine::TextColumn));
    RadioGroup1->setTitle(LanguageText(LangLine::Filter));
    rPrijate->setText(LanguageText(LangLine::ReceivedRead));
    rOdeslane->setText(LanguageText(LangLine::StoredSent));
    rNeOdeslane->setText(LanguageText(LangLine::StoredUnsent));
    Radio1->setText(LanguageText(LangLine::ReceivedUnread));
    Radio2->setText(LanguageText(LangLine::AllMessages));
    bNacist->setText(LanguageText(LangLine::ReadSms));
    button9->setText(LanguageText(LangLine::NewSms));
    Button8->setText(LanguageText(LangLine::Reply));
    button7->setText(LanguageText(LangLine::Forward));
    button6->setText(LanguageText(LangLine::Delete));
    button10->setText(LanguageText(LangLine::BackUp));
    GroupBox1->setTitle(LanguageText(LangLine::SmsPreview));
}
