// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting and disconnecting from the menu, against the simulated phone on
// a pseudo-terminal. The connecting dialog is modal: each test runs the menu
// command, and what happens while the dialog is up is watched (and, where a
// person would, acted on) from a timer that runs inside its modal loop.
#include "common/language_table.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "link/windows/connect_dialog.h"
#include "phonesim/lib/phone_simulator.h"
#include "settings_fixture.h"
#include "shell/lib/main_window.h"
#include "support/line_settings.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"
#include "support/modal_answer.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <functional>

namespace {

using phonesim::Direction;
using phonesim::Line;

const QString ErrorFromPhone = QStringLiteral("L47Received Error from phone. Try to restart it");

// Every language line n reads "Ln", so a test sees which line went where.
void LoadNumberedLanguageLines() {
    QStringList lines;
    for (int n = 1; n <= LanguageTable::LineCount; ++n)
        lines << QStringLiteral("L%1").arg(n);
    LanguageTable::setLines(lines);
}

// Calls `watch` every 10 ms while the connecting dialog is shown (its modal
// loop runs the timer), with how long the dialog has been up. A dialog still
// up after `boundMs` is closed, as a person would give up, and `overran` set.
class DialogWatch : public QObject {
public:
    DialogWatch(TForm3& form, std::function<void(TForm5&, qint64)> watch, int boundMs = 60000)
        : form(form), watch(std::move(watch)), boundMs(boundMs) {
        connect(&timer, &QTimer::timeout, this, &DialogWatch::tick);
        timer.start(10);
    }

    bool seen = false;
    bool overran = false;

private:
    void tick() {
        auto* dialog = form.findChild<TForm5*>();
        if (!dialog || !dialog->isVisible())
            return;
        if (!seen) {
            seen = true;
            shownFor.start();
        }
        if (shownFor.elapsed() > boundMs) {
            overran = true;
            dialog->close();
            return;
        }
        watch(*dialog, shownFor.elapsed());
        // An ASSERT that failed inside the watch ends the dialog, and with it
        // the test, instead of leaving it up until the bound.
        CloseModalWindowsAfterFailure();
    }

    TForm3& form;
    std::function<void(TForm5&, qint64)> watch;
    int boundMs;
    QTimer timer;
    QElapsedTimer shownFor;
};

class Connecting : public IsolatedSettings {
protected:
    void SetUp() override {
        IsolatedSettings::SetUp();
        ASSERT_TRUE(phoneFolder.isValid());
        ASSERT_TRUE(QDir(phoneFolder.path()).mkpath("mmc/Pictures"));
        phonesim::SimulatorOptions options;
        options.root = phoneFolder.path();
        options.baud = line().baud;
        options.echoOff = line().echoOff;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
    }

    // The phone's line: unpaced here; every setting of the table below.
    virtual LineSetting line() const { return LineSettings[0]; }

    // The main window on the simulated phone's line, shown on the given tab.
    std::unique_ptr<TForm3> Window(TForm3::Tab tab, bool connectAtStart = false, QString portName = {}) {
        StartOptions options;
        options.port = portName.isEmpty() ? phone.mainDevice() : portName;
        options.speed = line().baud ? line().baud : 115200;
        options.connect = connectAtStart;
        auto form = std::make_unique<TForm3>(options);
        LoadNumberedLanguageLines();
        // Whatever the start-up had to say about the language files.
        prompt.errors.clear();
        form->Page->setCurrentIndex(tab);
        return form;
    }

    QByteArray SentToPhone() { return phone.log().joined(Line::Main, Direction::ToPhone); }

    QTemporaryDir phoneFolder;
    phonesim::PhoneSimulator phone;
    ScriptedPrompt prompt;
};

QStringList RowCaptions(const PaneList& list) {
    QStringList captions;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        captions << list.topLevelItem(i)->text(0);
    return captions;
}

// Connecting proves the link with the top-level listing, on every line.
class ConnectingOnEveryLine : public Connecting, public testing::WithParamInterface<LineSetting> {
protected:
    LineSetting line() const override { return GetParam(); }
};

TEST_P(ConnectingOnEveryLine, AtStartOnTheExplorerTabListsTheTopLevelAndDisconnectsWithoutSending) {
    auto form = Window(TForm3::ExplorerTab, /*connectAtStart=*/true);
    QString title, what, portText, speedText;
    bool fixedSize = false;
    QPoint dialogCentre;
    DialogWatch watch(*form, [&](TForm5& dialog, qint64) {
        title = dialog.windowTitle();
        what = dialog.Label1->text();
        portText = dialog.Label2->text();
        speedText = dialog.rychlost->text();
        fixedSize = dialog.minimumSize() == dialog.maximumSize();
        dialogCentre = dialog.geometry().center();
    });
    form->show();

    ASSERT_TRUE(waitUntil([&] { return form->StatusPanel(0) == "L45"; }, 60000)) << form->StatusPanel(0).toStdString();
    EXPECT_TRUE(watch.seen);
    EXPECT_FALSE(watch.overran);
    EXPECT_EQ(title, "Telvorin Controller");
    EXPECT_EQ(what, "L8");
    EXPECT_EQ(portText, "L6" + phone.mainDevice());
    EXPECT_EQ(speedText, QStringLiteral("L7%1 Bd").arg(line().baud == 14400 ? 14400 : 115200));
    EXPECT_TRUE(fixedSize);
    EXPECT_LE((dialogCentre - form->geometry().center()).manhattanLength(), 4);

    EXPECT_EQ(form->StatusPanel(1), phone.mainDevice() + " & " + (line().baud == 14400 ? "14400" : "115200") + " Bd");
    EXPECT_EQ(form->Pipojit1->text(), "L46");
    EXPECT_TRUE(form->Button17->isEnabled());
    EXPECT_TRUE(form->port.Connected());
    EXPECT_EQ(form->link.connectDialog, nullptr);
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('|').toStdString();
    EXPECT_EQ(RowCaptions(*form->ListMO), QStringList({"[mmc]", "[user]"}));
    // The whole session: leave OBEX mode, enter it, CONNECT (0x80), no
    // SETPATH at the top level, then the listing.
    const QByteArray sent = SentToPhone();
    EXPECT_TRUE(sent.startsWith("+++AT^SQWE=0\rAT^SQWE=3\r\x80")) << sent.toHex().toStdString();

    form->Ostan1Click();
    EXPECT_FALSE(form->port.Connected());
    EXPECT_EQ(form->ListMO->topLevelItemCount(), 0);
    EXPECT_EQ(form->paneFocus->Active(), PaneFocus::Side::Computer);
    EXPECT_EQ(form->StatusPanel(0), "L43");
    EXPECT_EQ(form->StatusPanel(1), "L44");
    EXPECT_EQ(form->Pipojit1->text(), "L2");
    EXPECT_FALSE(form->Button17->isEnabled());
    EXPECT_FALSE(form->engine.stepsRunning());
    // Nothing more reaches the phone: no byte in the next half second.
    EXPECT_FALSE(waitUntil([&] { return SentToPhone() != sent; }, 500));
}

TEST_F(Connecting, OnTheSmsTabOpensThePortOnlyAtOnceAndSendsNothing) {
    auto form = Window(TForm3::SmsTab);
    QElapsedTimer clock;
    clock.start();
    form->Pipojit1->trigger();
    const qint64 took = clock.elapsed();

    // The first attempt comes at once, not on the dialog timer's first tick
    // 2 s later.
    EXPECT_LT(took, 1900);
    EXPECT_TRUE(form->port.Connected());
    EXPECT_EQ(form->StatusPanel(0), "L45");
    EXPECT_EQ(form->StatusPanel(1), phone.mainDevice() + " & 115200 Bd");
    EXPECT_EQ(form->link.opStep, 0);
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('|').toStdString();

    form->Pipojit1->trigger();
    EXPECT_FALSE(form->port.Connected());
    EXPECT_EQ(form->StatusPanel(0), "L43");
    EXPECT_FALSE(waitUntil([&] { return !SentToPhone().isEmpty(); }, 500)) << SentToPhone().toStdString();
}

TEST_F(Connecting, APortThatCannotBeOpenedIsTriedSixTimesTwoSecondsApart) {
    auto form = Window(TForm3::ExplorerTab, false, phoneFolder.filePath("no-such-port"));
    // When each failed attempt was counted.
    QList<std::pair<int, qint64>> failures;
    DialogWatch watch(*form, [&](TForm5& dialog, qint64 shownFor) {
        if (dialog.connector.openFailCount != (failures.isEmpty() ? 0 : failures.last().first))
            failures.append({dialog.connector.openFailCount, shownFor});
    });
    QElapsedTimer clock;
    clock.start();
    form->Ostan1Click();
    const qint64 took = clock.elapsed();

    EXPECT_FALSE(watch.overran);
    ASSERT_EQ(failures.size(), 5);
    // The first attempt at once, the others 2 s apart.
    EXPECT_LT(failures[0].second, 1900);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(failures[i].first, i + 1);
        EXPECT_GE(failures[i].second, 2000 * i - 100) << i;
    }
    // The sixth failure gives up.
    EXPECT_GE(took, 9900);
    EXPECT_EQ(prompt.errors, QStringList({"L64"}));
    EXPECT_FALSE(form->port.Connected());
    EXPECT_EQ(form->link.connectDialog, nullptr);
    EXPECT_NE(form->StatusPanel(0), "L45");
}

TEST_F(Connecting, ASilentPhoneFailsAtTheConnectStepAfterBothWatchdogs) {
    phone.faults(Line::Main).setSilent(true);
    auto form = Window(TForm3::ExplorerTab);
    DialogWatch watch(*form, [](TForm5&, qint64) {});
    QElapsedTimer clock;
    clock.start();
    form->Ostan1Click();
    const qint64 took = clock.elapsed();

    EXPECT_FALSE(watch.overran);
    // 3.5 s and 3 s of silence after the two commands.
    EXPECT_GE(took, 6400);
    EXPECT_EQ(prompt.errors, QStringList({"L64"}));
    EXPECT_FALSE(form->port.Connected());
    EXPECT_EQ(form->link.opStep, 0);
    EXPECT_EQ(form->link.noReplyCount, 0);
    EXPECT_FALSE(form->engine.stepsRunning());
    EXPECT_FALSE(form->engine.watchdogRunning());
    // Both AT commands went out, the CONNECT request did not.
    EXPECT_TRUE(waitUntil([&] { return SentToPhone() == "+++AT^SQWE=0\rAT^SQWE=3\r"; }))
        << SentToPhone().toHex().toStdString();
    EXPECT_EQ(form->ListMO->cursor().shape(), Qt::ArrowCursor);
}

TEST_P(ConnectingOnEveryLine, ErrorFromThePhoneTakesTheLinkOfflineAndTheClosedDialogReportsFailure) {
    phone.faults(Line::Main).setErrorOn("AT^SQWE=3");
    auto form = Window(TForm3::ExplorerTab);
    bool dialogUpWithPortClosed = false;
    DialogWatch watch(*form, [&](TForm5& dialog, qint64) {
        if (prompt.errors.isEmpty())
            return;
        // The error was reported and the dialog is still up: the user
        // closes it.
        dialogUpWithPortClosed = !form->port.Connected();
        dialog.close();
    });
    form->Ostan1Click();

    EXPECT_FALSE(watch.overran);
    EXPECT_TRUE(dialogUpWithPortClosed);
    EXPECT_EQ(prompt.errors, QStringList({ErrorFromPhone, "L64"}));
    EXPECT_FALSE(form->port.Connected());
    EXPECT_EQ(form->StatusPanel(0), "L43");
    EXPECT_EQ(form->StatusPanel(1), "L44");
    EXPECT_EQ(form->Pipojit1->text(), "L2");
    EXPECT_EQ(form->link.opStep, 0);
    EXPECT_FALSE(form->engine.stepsRunning());
    EXPECT_EQ(form->link.connectDialog, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConnectingOnEveryLine, testing::ValuesIn(LineSettings), LineSettingName);

}  // namespace
