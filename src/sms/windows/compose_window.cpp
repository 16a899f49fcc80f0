// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/windows/compose_window.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "link/serial_channel.h"
#include "settings/settings_store.h"
#include "sms/codec/sms_length.h"
#include "sms/codec/sms_send_fields.h"
#include "sms/engine/sms_engine.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The spin box's starting value, in days, because Radio1 starts checked.
constexpr int DefaultValidityDays = 30;

// Keys that would add to the text are: paste, a key whose text begins with a printable character,
// and Return or Enter, which insert a line break. Deleting and cursor keys give no printable text
// and pass.
bool insertsText(const QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste))
        return true;
    const QString text = key->text();
    return !text.isEmpty() && (text[0].isPrint() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

}  // namespace

// A function-local static holds one number for every TForm7 of the run. It is empty until
// FormSetUp or Button2Click sets it.
QString& smscNumber() {
    static QString number;
    return number;
}

TForm7::TForm7(SerialChannel& port, SmsEngine& engine, QWidget* parent)
    : QDialog(parent), port(port), engine(engine) {
    setWindowTitle(QStringLiteral("Telvorin Controller"));
    setObjectName("Form7");

    // These Czech captions stand until FormSetUp puts the language table's texts in place.
    Label1 = new QLabel(QStringLiteral("Jméno:"), this);
    Combo1 = new QComboBox(this);
    Combo1->setEnabled(false);
    Label2 = new QLabel(QStringLiteral("Číslo:"), this);
    Combo2 = new QComboBox(this);
    Combo2->setEditable(true);
    Combo2->setObjectName("Combo2");
    RichSMS = new QPlainTextEdit(this);
    RichSMS->setObjectName("RichSMS");
    RichSMS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter stops key presses that would make the text too long. textChanged refreshes the
    // counter after any change, whether typed, pasted or set by the tab before showing.
    RichSMS->installEventFilter(this);
    connect(RichSMS, &QPlainTextEdit::textChanged, this, &TForm7::RichSMSKeyUp);
    Label4 = new QLabel(QStringLiteral("Znaků:"), this);
    Label3 = new QLabel(QStringLiteral("0 / 160"), this);
    Label3->setObjectName("Label3");

    RadioG1 = new QGroupBox(QStringLiteral("Doba platnosti:"), this);
    Radio1 = new QRadioButton(QStringLiteral("Dny"), RadioG1);
    Radio2 = new QRadioButton(QStringLiteral("Hodiny"), RadioG1);
    Radio1->setChecked(true);
    Platnost = new QSpinBox(RadioG1);
    // Days are the default unit. PlatnostUnitChanged swaps the maximum when the unit changes, and
    // QSpinBox pulls a value above the new maximum down to it.
    Platnost->setRange(1, MaxValidityDays);
    Platnost->setValue(DefaultValidityDays);
    connect(Radio2, &QRadioButton::toggled, this, &TForm7::PlatnostUnitChanged);
    auto* validity = new QHBoxLayout(RadioG1);
    validity->addWidget(Radio1);
    validity->addWidget(Radio2);
    validity->addWidget(Platnost);
    status = new QCheckBox(QStringLiteral("Potvrzení o doručení"), this);
    status->setChecked(true);

    bOdeslat = new QPushButton(QStringLiteral("Odeslat"), this);
    Button2 = new QPushButton(QStringLiteral("Změnit centrum služeb"), this);
    Button3 = new QPushButton(QStringLiteral("Konec"), this);
    Button4 = new QPushButton(QStringLiteral("Smazat"), this);
    Button1 = new QPushButton(QStringLiteral("Uložit"), this);
    Pop1 = new QMenu(Button1);
    Pop1->addAction(QStringLiteral("K odeslání"));
    Pop1->addSeparator();
    Pop1->addAction(QStringLiteral("Do telefonu"));
    Button1->setMenu(Pop1);
    Button1->setEnabled(false);
    // With auto-default off, no button becomes the default when focused, so Enter in the number
    // box does not press any of them.
    for (QPushButton* button : {bOdeslat, Button2, Button3, Button4, Button1})
        button->setAutoDefault(false);
    connect(bOdeslat, &QPushButton::clicked, this, &TForm7::bOdeslatClick);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm7::Button4Click);

    RadioG2 = new QGroupBox(QStringLiteral("SMS k odeslání"), this);
    ComboBox1 = new QComboBox(RadioG2);
    (new QVBoxLayout(RadioG2))->addWidget(ComboBox1);
    RadioG2->setEnabled(false);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Combo1, 1, 0);
    fields->addWidget(Label2, 0, 1);
    fields->addWidget(Combo2, 1, 1);
    auto* counter = new QHBoxLayout;
    counter->addWidget(Label4);
    counter->addWidget(Label3);
    counter->addStretch(1);
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{bOdeslat, Button4, Button1, Button2, RadioG2})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(RichSMS, 1);
    left->addLayout(counter);
    left->addWidget(RadioG1);
    left->addWidget(status);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(560, 380);
}

void TForm7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The set-up may ask a question: it runs once the window is on screen.
    if (!setUpDone) {
        setUpDone = true;
        QTimer::singleShot(0, this, &TForm7::FormSetUp);
    }
}

void TForm7::FormSetUp() {
    Label1->setText(LanguageText(LangLine::NameColumn));
    Label2->setText(LanguageText(LangLine::NumberColumn));
    Label4->setText(LanguageText(LangLine::Characters));
    RadioG1->setTitle(LanguageText(LangLine::Validity));
    Radio1->setText(LanguageText(LangLine::Days));
    Radio2->setText(LanguageText(LangLine::Hours));
    status->setText(LanguageText(LangLine::DeliveryReport));
    bOdeslat->setText(LanguageText(LangLine::Send));
    Button2->setText(LanguageText(LangLine::ChangeServiceCentre));
    Button3->setText(LanguageText(LangLine::Close));
    Button4->setText(LanguageText(LangLine::Clear));
    Button1->setText(LanguageText(LangLine::Save));
    Pop1->actions().first()->setText(LanguageText(LangLine::ToSend));
    Pop1->actions().last()->setText(LanguageText(LangLine::ToThePhone));
    RadioG2->setTitle(LanguageText(LangLine::SmsToSend));

    // Read from the settings at each set-up, replacing whatever number the run held before.
    smscNumber() = LoadServiceCentre();
    if (smscNumber().isEmpty()) {
        const std::optional<QString> entered =
            Prompt::current().askText(LanguageText(LangLine::ServiceCentreNumber), QString());
        if (!entered) {
            // Cancelling the question closes the window as rejected, so the window is never used
            // without a service centre.
            closeLater(QDialog::Rejected);
            return;
        }
        // The entered text is checked. An invalid one also closes the window, and nothing is
        // stored.
        const std::optional<QString> number = ServiceCentreNumber(*entered);
        if (!number) {
            Prompt::current().showError(LanguageText(LangLine::InvalidNumber));
            closeLater(QDialog::Rejected);
            return;
        }
        smscNumber() = *number;
        StoreServiceCentre(*number);
    }
    // An empty text (new or reply) takes the cursor. A text already put in by forward sends the
    // cursor to the number instead.
    if (RichSMS->toPlainText().isEmpty()) {
        RichSMS->setFocus();
    } else {
        Combo2->setFocus();
    }
    // Replaces the initial "0 / 160" with the measured counter of whatever text is there.
    RichSMSKeyUp();
}

void TForm7::closeLater(int result) {
    // done runs from the event loop after FormSetUp has returned, not from inside it.
    QTimer::singleShot(0, this, [this, result] { done(result); });
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
    // Typing stops where the longest message that can be sent ends; deleting
    // is always allowed, and so is pasting, which the send command checks.
    if (watched == RichSMS && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a keystroke that would leave the text with zero possible parts is eaten, with a
        // beep. Pasting passes here and is caught by the length check in bOdeslatClick.
        if (insertsText(key) && !key->matches(QKeySequence::Paste) &&
            MeasureSms(RichSMS->toPlainText() + key->text()).parts == 0) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm7::RichSMSKeyUp() {
    const SmsLength length = MeasureSms(RichSMS->toPlainText());
    // Shown as "used / limit". Any part count other than 1, including 0 for a text too long to
    // send, adds " (n SMS)".
    QString text = QStringLiteral("%1 / %2").arg(length.used).arg(length.limit);
    if (length.parts != 1)
        text += QStringLiteral(" (%1 SMS)").arg(length.parts);
    Label3->setText(text);
}

void TForm7::PlatnostUnitChanged() {
    Platnost->setMaximum(Radio2->isChecked() ? MaxValidityHours : MaxValidityDays);
}

void TForm7::bOdeslatClick() {
    // The send runs a nested event loop; sending keeps a second click from starting another send
    // inside it.
    if (sending)
        return;
    const QString text = RichSMS->toPlainText();
    if (MeasureSms(text).parts == 0) {
        Prompt::current().showError(LanguageText(LangLine::MessageTooLong));
        return;
    }
    // Each check shows its own message and leaves the text and the fields as they are.
    if (!port.Connected()) {
        Prompt::current().showError(LanguageText(LangLine::PortNotOpen));
        return;
    }
    const std::optional<QString> number = RecipientDigits(Combo2->currentText());
    if (!number) {
        Prompt::current().showInfo(LanguageText(LangLine::InvalidNumber));
        return;
    }
    const ValidityUnit unit = Radio1->isChecked() ? ValidityUnit::Days : ValidityUnit::Hours;
    // Validity is encoded from the spin box value and the chosen unit. The service centre is the
    // run's shared number.
    const SmsOutgoing message{*number, text, ValidityOctet(Platnost->value(), unit), status->isChecked(),
                              smscNumber()};

    // The window waits for the phone's answer; nothing in it is clicked meanwhile.
    sending = true;
    setEnabled(false);
    bool done = false;
    QString failure;
    // The lambdas hold references to done and failure in this call, so both connections are cut
    // before the function returns.
    const auto onSent = connect(&engine, &SmsEngine::sent, this, [&] { done = true; });
    const auto onFailed = connect(&engine, &SmsEngine::failed, this, [&](const QString& why) { failure = why; });
    engine.send(message);
    // Blocks in a nested event loop until the engine emits finished. A send that fails before its
    // first write has already finished, so this returns at once.
    engine.waitUntilFinished();
    disconnect(onSent);
    disconnect(onFailed);
    setEnabled(true);
    sending = false;
    // done is set only by sent; without it, failure holds the engine's text.
    if (done)
        Prompt::current().showInfo(LanguageText(LangLine::SmsSent));
    else
        Prompt::current().showError(LanguageText(LangLine::ErrorPrefix) + failure);
}

void TForm7::Button2Click() {
    const std::optional<QString> entered =
        Prompt::current().askText(LanguageText(LangLine::ServiceCentreNumber), smscNumber());
    if (!entered)
        return;
    const std::optional<QString> number = ServiceCentreNumber(*entered);
    if (!number) {
        // The last valid number stays in use.
        Prompt::current().showError(LanguageText(LangLine::InvalidNumber));
        return;
    }
    smscNumber() = *number;
    StoreServiceCentre(*number);
}

void TForm7::Button3Click() { reject(); }

// Escape and the close button both come here; while a send runs, the window stays open.
void TForm7::reject() {
    if (!sending)
        QDialog::reject();
}

void TForm7::closeEvent(QCloseEvent* event) {
    // The title-bar close is ignored in the same way while a send runs.
    if (sending)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TForm7::Button4Click() {
    // Clears the number box's list of items as well as its text.
    RichSMS->clear();
    Combo2->clear();
    Combo2->setEditText(QString());
}
