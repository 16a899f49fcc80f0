// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/windows/connect_dialog.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "link/link_engine.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int DialogWidth = 320;
constexpr int DialogHeight = 110;
}  // namespace

// Timer1 is bound to the connector's timer, which works because connector is declared before
// Timer1 and so is built first.
TForm5::TForm5(LinkState& state, LinkEngine& engine, QWidget* phoneList, QWidget* parent)
    : QDialog(parent), connector(state, engine), Timer1(connector.Timer1), engine(engine), phoneList(phoneList) {
    setObjectName("Form5");
    setWindowTitle(QStringLiteral("Telvorin Controller"));
    setModal(true);
    // No help button, no resizing: a fixed-size message while the port opens.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(DialogWidth, DialogHeight);

    auto* layout = new QVBoxLayout(this);
    QFont bold = font();
    bold.setBold(true);
    // Three bold labels stacked top to bottom; each turn creates one and stores it through the
    // member pointer.
    for (auto [label, name] : {std::pair{&Label1, "Label1"}, {&Label2, "Label2"}, {&rychlost, "rychlost"}}) {
        *label = new QLabel(this);
        (*label)->setObjectName(name);
        (*label)->setFont(bold);
        layout->addWidget(*label);
    }

    // The connector's own result also goes through done(), so the ended guard covers it too.
    connect(&connector, &Connector::finished, this, &TForm5::done);
    connect(&connector, &Connector::listingStarted, this, [this] {
        // With no phone list, nothing gets the busy cursor.
        if (this->phoneList)
            this->phoneList->setCursor(Qt::WaitCursor);
    });
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The labels are filled and the attempts start on every show event.
    FormShow();
}

void TForm5::FormShow() {
    Label1->setText(LanguageText(LangLine::ConnectingToPhone));
    Label2->setText(LanguageText(LangLine::PortLabel) + engine.port.Port);
    rychlost->setText(LanguageText(LangLine::SpeedLabel) + BaudRateText(engine.port.baudRate));
    connector.start();
}

void TForm5::close(int result) { done(result); }

void TForm5::done(int result) {
    if (ended)
        return;
    // ended is set before the connector stops, so if stopping leads back into done() the guard
    // returns instead of ending the run twice.
    ended = true;
    connector.stop();
    QDialog::done(result);
}

// Escape and the close button go through done(), so the connector is stopped here as well.
void TForm5::reject() { done(WindowResult::Cancelled); }
