// SPDX-License-Identifier: GPL-3.0-or-later
// Moving in the phone pane, changing tabs or reconnecting while a listing is
// still on its way over a slow line: the old session is left cleanly, the
// link stays usable and the pane shows the folder its path bar names.
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "phonesim/lib/phone_simulator.h"
#include "settings_fixture.h"
#include "shell/lib/main_window.h"
#include "support/qt_print.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

constexpr int Generous = 30000;
// Enough entries that their listing takes about two seconds at 14400 Bd.
constexpr int ManyFiles = 40;

const QByteArray ListingRequest = QByteArray::fromHex("830021cb633a119b420019") + "x-obex/folder-listing";

class NavigationInFlight : public IsolatedSettings {
protected:
    void SetUp() override {
        IsolatedSettings::SetUp();
        ASSERT_TRUE(phoneRoot.isValid());
        const QString root = phoneRoot.path();
        QDir().mkpath(root + "/mmc/Many");
        QDir().mkpath(root + "/user/Sounds");
        for (int i = 0; i < ManyFiles; ++i) {
            QFile file(root + QStringLiteral("/mmc/Many/file-with-a-longish-name-%1.txt").arg(i, 3, 10, QChar('0')));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        phonesim::SimulatorOptions options;
        options.root = root;
        options.baud = 14400;
        options.listingChunk = 512;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();

        StartOptions start;
        start.port = phone.mainDevice();
        start.speed = 14400;
        start.lang = QStringLiteral("EN");
        form = std::make_unique<TForm3>(start);
        form->show();
        form->port.Open();
        pane = form->moPane;
    }

    QStringList rows() const { return form->ListMO->Captions(); }

    int listingRequests() {
        return int(phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone).count(ListingRequest));
    }

    // Starts the listing of mmc\Many and returns once its request has gone
    // out and its answer is still arriving.
    void startSlowListing() {
        const int before = listingRequests();
        form->link.moPath = QStringList{"mmc", "Many"};
        pane->Refresh();
        ASSERT_TRUE(waitUntil([&] { return listingRequests() > before; }, Generous));
        ASSERT_TRUE(rows().isEmpty()) << "the listing came too fast to be interrupted";
    }

    // The pane shows a whole listing of the folder its path bar names.
    void expectShowing(const QString& pathBar, const QStringList& firstRows, int rowCount) {
        ASSERT_TRUE(waitUntil(
            [&] {
                return rows().size() == rowCount && rows().mid(0, firstRows.size()) == firstRows &&
                       form->link.opStep == 0;
            },
            Generous))
            << rows().join('|').toStdString() << " " << prompt.errors.join('|').toStdString();
        EXPECT_EQ(form->sMOCesta->text(), pathBar);
        EXPECT_EQ(rows().mid(0, firstRows.size()), firstRows);
        EXPECT_EQ(form->link.moPath.text(), pathBar);
        EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('|').toStdString();
        EXPECT_TRUE(form->port.Connected());
    }

    // One more move afterwards still works: into user\Sounds and back.
    void expectLinkUsable() {
        pane->Button3Click();
        expectShowing("", {"[mmc]", "[user]"}, 2);
        form->link.moPath = QStringList{"user", "Sounds"};
        pane->Refresh();
        expectShowing("user\\Sounds\\", {"[..]"}, 1);
    }

    ScriptedPrompt prompt;
    QTemporaryDir phoneRoot;
    phonesim::PhoneSimulator phone;
    std::unique_ptr<TForm3> form;
    PhonePane* pane = nullptr;
};

}  // namespace

TEST_F(NavigationInFlight, RootSupersedesTheListing) {
    startSlowListing();
    pane->Button3Click();
    expectShowing("", {"[mmc]", "[user]"}, 2);
    expectLinkUsable();
}

TEST_F(NavigationInFlight, ParentSupersedesTheListing) {
    startSlowListing();
    pane->Button5Click();
    expectShowing("mmc\\", {"[..]", "[Many]"}, 2);
    // The memory figures of the card came with it.
    EXPECT_FALSE(form->Label2->text().isEmpty());
    expectLinkUsable();
}

TEST_F(NavigationInFlight, TabChangeLeavesTheSessionAndReturningListsAgain) {
    startSlowListing();
    form->Page->setCurrentIndex(TForm3::SmsTab);
    EXPECT_EQ(form->link.opStep, 0);
    form->Page->setCurrentIndex(TForm3::ExplorerTab);
    expectShowing("mmc\\Many\\", {"[..]"}, ManyFiles + 1);
    expectLinkUsable();
}

TEST_F(NavigationInFlight, DisconnectAndReconnectListTheRememberedFolder) {
    startSlowListing();
    form->Ostan1Click();  // disconnects: the port is open
    EXPECT_FALSE(form->port.Connected());
    EXPECT_TRUE(rows().isEmpty());
    form->Ostan1Click();  // connects again, through the connecting dialog
    expectShowing("mmc\\Many\\", {"[..]"}, ManyFiles + 1);
    expectLinkUsable();
}

// The memory-size queries wait in a nested event loop; going to the top level
// meanwhile ends that wait without restoring the old walk's step.
TEST_F(NavigationInFlight, RootDuringTheMemorySizeQuery) {
    const QByteArray sizeQuery = QByteArray::fromHex("830019cb633a119b4c0011");
    const auto queriesSent = [&] {
        return phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone).count(sizeQuery);
    };
    phone.faults().delayRequests("GET", std::chrono::milliseconds(1500));
    form->link.moPath = QStringList{"mmc"};
    pane->Refresh();
    ASSERT_TRUE(waitUntil([&] { return queriesSent() == 1; }, Generous));
    phone.faults().delayRequests("GET", std::chrono::milliseconds(0));
    pane->Button3Click();
    expectShowing("", {"[mmc]", "[user]"}, 2);
    EXPECT_TRUE(form->Label2->text().isEmpty());
    expectLinkUsable();
}

// Noise in front of an OBEX answer: the answer cannot be framed, so the
// watchdog gives up on it and the session goes on with nothing of it kept;
// the listing still arrives whole and nothing is reported.
TEST_F(NavigationInFlight, GarbledAnswerCostsAWatchdogAndNothingElse) {
    // The third answer of the session is the one to CONNECT.
    phone.faults().garbleReply(3);
    pane->Button3Click();
    expectShowing("", {"[mmc]", "[user]"}, 2);
    expectLinkUsable();
}
