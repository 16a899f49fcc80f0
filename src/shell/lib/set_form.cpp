// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/set_form.h"

#include "common/language_table.h"
#include "common/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <tuple>

namespace {

// The speeds of the two speed lists, in list order.
constexpr std::array<int, 4> speedNumbers = {14400, 115200, 128000, 256000};
const std::array<QString, 3> languageCodes = {QStringLiteral("CZ"), QStringLiteral("EN"),
                                              QStringLiteral("DE")};

// List index of a speed number; any other number shows the first entry.
int SpeedIndex(int number) {
    const auto found = std::find(speedNumbers.begin(), speedNumbers.end(), number);
    return found == speedNumbers.end() ? 0 : static_cast<int>(found - speedNumbers.begin());
}

bool IsListedSpeed(int number) {
    return std::find(speedNumbers.begin(), speedNumbers.end(), number) != speedNumbers.end();
}

QComboBox* NewSpeedList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (int number : speedNumbers)
        list->addItem(BaudRateText(BaudRateFromNumber(number)));
    return list;
}

QComboBox* NewPortList(QWidget* parent, const QStringList& names) {
    auto* list = new QComboBox(parent);
    list->addItems(names);
    // Wide enough for a device path such as /dev/ttyUSB0.
    list->setMinimumContentsLength(14);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

// Selects the entry `name` of `list`, added first when the list lacks it;
// an empty name selects nothing.
void SelectName(QComboBox* list, const QString& name) {
    if (name.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    int index = list->findText(name);
    if (index < 0) {
        list->addItem(name);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

}  // namespace

int SpeedFromEntry(const QString& entry) {
    // "115200 Bd": the number is all but the last three characters.
    return entry.chopped(std::min<qsizetype>(3, entry.size())).toInt();
}

TSetForm::TSetForm(SerialChannel& port, ProcessSettings& vars, QWidget* parent)
    : QDialog(parent), port(port), vars(vars) {
    QStringList machinePorts;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        machinePorts << info.portName();
    machinePorts.sort();

    setWindowTitle(QStringLiteral("Nastavení"));
    cbJazyk = new QComboBox(this);
    cbJazyk->addItems({QStringLiteral("čeština"), QStringLiteral("english"), QStringLiteral("deutsch")});
    Label1 = new QLabel(QStringLiteral("Jazyk: "), this);

    GroupBox1 = new QGroupBox(QStringLiteral("Komunikace"), this);
    cPortu = NewPortList(GroupBox1, machinePorts);
    Rychlost = NewSpeedList(GroupBox1);
    Button2 = new QPushButton(QStringLiteral("..."), GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("Instalace javy"), this);
    cPortu2 = NewPortList(GroupBox2, machinePorts);
    rychlost2 = NewSpeedList(GroupBox2);
    Button3 = new QPushButton(QStringLiteral("..."), GroupBox2);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);

    for (auto [group, portList, speedList, addButton] :
         {std::tuple{GroupBox1, cPortu, Rychlost, Button2}, std::tuple{GroupBox2, cPortu2, rychlost2, Button3}}) {
        auto* row = new QHBoxLayout(group);
        row->addWidget(portList, 1);
        row->addWidget(addButton);
        row->addWidget(speedList, 1);
        addButton->setFixedWidth(addButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    }
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(Label1);
    languageRow->addWidget(cbJazyk, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(languageRow);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TSetForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSetForm::Button3Click);
    connect(cPortu, &QComboBox::currentTextChanged, this, &TSetForm::MainPortChosen);

    FormCreate();
}

void TSetForm::FormCreate() {
    const int languageIndex = static_cast<int>(
        std::find(languageCodes.begin(), languageCodes.end(), vars.langCode) - languageCodes.begin());
    cbJazyk->setCurrentIndex(languageIndex < 3 ? languageIndex : 1);
    // Until a language file has been read the designed captions stay.
    if (LanguageTable::loaded()) {
        setWindowTitle(LanguageText(LangLine::Settings));
        GroupBox1->setTitle(LanguageText(LangLine::Communication));
        Label1->setText(LanguageText(LangLine::LanguageLabel));
        GroupBox2->setTitle(LanguageText(LangLine::JavaInstallation));
    }
}

void TSetForm::FormShow() {
    showing = true;
    Rychlost->setCurrentIndex(SpeedIndex(BaudRateNumber(port.baudRate)));
    // The main port cannot be changed while it is connected.
    const bool mainPortFree = !port.Connected();
    Rychlost->setEnabled(mainPortFree);
    cPortu->setEnabled(mainPortFree);
    Button2->setEnabled(mainPortFree);
    rychlost2->setCurrentIndex(SpeedIndex(vars.installBaudRate));
    // The installer's current port is offered even when the machine does not
    // list it, so that opening the dialog does not lose it.
    SelectName(cPortu2, vars.installPortName);
    SelectName(cPortu, port.Port);
    showing = false;
}

void TSetForm::FormClose() {
    vars.langCode = ChosenLanguage();
    vars.installPortName = cPortu2->currentIndex() < 0 ? QString() : cPortu2->currentText();
    vars.installBaudRate = SpeedFromEntry(rychlost2->currentText());
}

void TSetForm::Button1Click() { done(WindowResult::Done); }

void TSetForm::Button2Click() { AddPortName(cPortu); }

void TSetForm::Button3Click() { AddPortName(cPortu2); }

QString TSetForm::ChosenLanguage() const {
    const int index = cbJazyk->currentIndex();
    return index >= 0 && index < 3 ? languageCodes[static_cast<size_t>(index)] : QStringLiteral("EN");
}

bool TSetForm::AcceptablePortName(const QString& name) {
    // The "COM" form of the first platform: "COM" and a short suffix.
    if (name != u"COM" && name.size() <= 6 && name.contains(u"COM"))
        return true;
    // This platform's serial devices, by name or by their path under /dev:
    // on-board and USB adapters, Bluetooth serial links, pseudo-terminals
    // (virtual serial ports) and the stable links udev makes.
    static const QRegularExpression deviceName(QRegularExpression::anchoredPattern(QStringLiteral(
        "(?:/dev/)?(?:tty(?:S|USB|ACM|AMA|O|GS|HS|mxc|XRUSB)|rfcomm)[0-9]{1,3}"
        "|/dev/pts/[0-9]{1,4}"
        "|/dev/serial/by-(?:id|path)/(?!\\.+$)[A-Za-z0-9._:+-]{1,200}")));
    return deviceName.match(name).hasMatch();
}

void TSetForm::AddPortName(QComboBox* list) {
    const std::optional<QString> answer =
        Prompt::current().askText(LanguageText(LangLine::PortName), QStringLiteral("COM"));
    // A name that fails the test is ignored without a message.
    if (!answer || !AcceptablePortName(*answer))
        return;
    SelectName(list, *answer);
}

void TSetForm::MainPortChosen(const QString& name) {
    // The list is bound to the main port: a choice takes effect at once.
    if (!showing && !port.Connected() && !name.isEmpty())
        port.Port = name;
}

void TSetForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TSetForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void ConfirmSettings(const TSetForm& form, SerialChannel& port) {
    const QString mainPortName = form.cPortu->currentText();
    const int mainSpeed = SpeedFromEntry(form.Rychlost->currentText());
    if (!port.Connected()) {
        port.Port = mainPortName;
        if (IsListedSpeed(mainSpeed))
            port.baudRate = BaudRateFromNumber(mainSpeed);
    }
    StoreSettings(mainPortName, mainSpeed, form.cPortu2->currentText(),
                  SpeedFromEntry(form.rychlost2->currentText()), form.ChosenLanguage());
}
