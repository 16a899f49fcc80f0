// SPDX-License-Identifier: GPL-3.0-or-later
// The phone pane against the simulated phone over a pseudo-terminal, at every
// line setting: every move lists the folder through a whole new session, and
// the rows, the path bar, the memory label and the navigation buttons follow.
#include "common/language_table.h"
#include "explorer/favourite_folders.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "phonesim/lib/phone_simulator.h"
#include "settings_fixture.h"
#include "shell/lib/main_window.h"
#include "support/line_settings.h"
#include "support/qt_print.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"
#include "window_on_phone.h"

#include <QAction>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The upper bound given to waitUntil for a listing that goes through a whole new session.
constexpr int Generous = 20000;

// Fills the file with `size` bytes of 'x', so the size column shows exactly `size`, as "1234" does
// for a.jpg.
void writeFile(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// SetUp builds the phone's tree, including names with '&', non-ASCII letters and a file named
// "[]", and then opens the window on the simulator. Each test moves the pane and checks the rows,
// the path bar, the label and the buttons.
class PhonePaneTest : public IsolatedSettings, public testing::WithParamInterface<LineSetting> {
protected:
    void SetUp() override {
        IsolatedSettings::SetUp();
        ASSERT_TRUE(phoneRoot.isValid());
        const QString root = phoneRoot.path();
        writeFile(root + "/mmc/Pictures/a.jpg", 1234);
        writeFile(root + "/mmc/Pictures/b.jpg", 10);
        QDir().mkpath(root + "/mmc/Empty");
        writeFile(root + "/mmc/notes.txt", 5);
        writeFile(root + "/user/a&b.txt", 3);
        writeFile(root + QString::fromUtf8("/user/Píseň.mid"), 7);
        // A file, not a folder with an empty name.
        writeFile(root + "/user/[]", 2);

        phonesim::SimulatorOptions options;
        options.root = root;
        // A memory card of 3.5 GiB with 3 GiB free: figures above 2 GiB.
        options.mmc = {3584ll << 20, 3ll << 30};
        // The user memory has 64 MiB with 32 MiB free, shown as "65 536 k" and "32 768 k".
        options.user = {64ll << 20, 32ll << 20};
        options.listingChunk = 200;  // every listing comes in several packets
        const StartOptions start = StartPhoneForWindow(phone, options, GetParam());
        // StartPhoneForWindow's own assertions return only from that helper, so this stops SetUp
        // before a window is built on a failed start.
        ASSERT_FALSE(HasFailure());
        form = std::make_unique<TForm3>(start);
        form->show();
        form->port.Open();
        pane = form->moPane;
    }

    QStringList rows() const { return form->ListMO->Captions(); }

    // Requires exactly one row with that caption and makes it the current item, which the
    // double-click handler acts on.
    void select(const QString& caption) {
        const auto items = form->ListMO->findItems(caption, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        form->ListMO->setCurrentItem(items.first());
    }

    // Waits until the phone list holds a fresh listing starting with `first`.
    bool listed(const QString& first) {
        // Rows from the previous folder may also start with "[..]", so callers follow this with a
        // wait for a row that only the new folder has.
        return waitUntil([&] { return !rows().isEmpty() && rows().first() == first && form->link.opStep == 0; },
                         Generous);
    }

    // The SETPATH names the program sent since the last CONNECT.
    QStringList lastWalk() {
        // Only the bytes after the last occurrence of this fixed sequence are searched, so earlier
        // sessions are ignored.
        const QByteArray sent = phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone);
        const qsizetype connect = sent.lastIndexOf(QByteArray::fromHex("80001a10004006"));
        QStringList names;
        // Each '\x85' byte starts a candidate. A candidate is skipped if its two-byte big-endian
        // length is under 15, runs past the end, or the byte at offset 10 is not 1, which drops
        // stray '\x85' bytes found in data. For example, a length of 19 gives 4 name bytes, that
        // is two UTF-16 units.
        for (qsizetype at = sent.indexOf('\x85', connect); at >= 0 && at + 13 < sent.size();
             at = sent.indexOf('\x85', at + 1)) {
            const int length = (quint8(sent[at + 1]) << 8) | quint8(sent[at + 2]);
            if (length < 15 || at + length > sent.size() || sent[at + 10] != '\x01')
                continue;
            const QByteArray utf16 = sent.mid(at + 13, length - 15);
            names << QString::fromUtf16(reinterpret_cast<const char16_t*>(QByteArray(utf16).data()),
                                        utf16.size() / 2);
        }
        // The names are big-endian on the line.
        for (QString& name : names)
            for (QChar& c : name)
                c = QChar(char16_t((c.unicode() >> 8) | (c.unicode() << 8)));
        return names;
    }

    ScriptedPrompt prompt;
    QTemporaryDir phoneRoot;
    phonesim::PhoneSimulator phone;
    std::unique_ptr<TForm3> form;
    PhonePane* pane = nullptr;
};

}  // namespace

// The top level has no label text and no path, and both Button3 and Button5 are disabled there.
// Each folder below is checked by its rows, path bar and the names of the last session's walk.
TEST_P(PhonePaneTest, WalksDownAndUpWithAWholeSessionForEveryListing) {
    pane->Button3Click();
    ASSERT_TRUE(listed("[mmc]")) << prompt.errors.join('\n').toStdString();
    EXPECT_EQ(rows(), (QStringList{"[mmc]", "[user]"}));
    EXPECT_TRUE(form->Label2->text().isEmpty());
    EXPECT_TRUE(form->sMOCesta->text().isEmpty());
    EXPECT_FALSE(form->Button3->isEnabled());
    EXPECT_FALSE(form->Button5->isEnabled());

    select("[mmc]");
    pane->ListMODblClick();
    ASSERT_TRUE(listed("[..]"));
    EXPECT_EQ(rows(), (QStringList{"[..]", "[Empty]", "[Pictures]", "notes.txt"}));
    EXPECT_EQ(form->sMOCesta->text(), "mmc\\");
    // Free bytes first (code 02), then the card's size (code 01), in KiB.
    EXPECT_EQ(form->Label2->text(),
              LanguageText(LangLine::FreeSpace) + "3 145 728 k " + LanguageText(LangLine::MemoryOf) + "3 670 016 k ");
    // 3ll << 30 is 3 221 225 472 bytes, the 3 145 728 k shown in the label.
    EXPECT_EQ(form->link.memoryFreeBytes, 3ll << 30);
    EXPECT_TRUE(form->Button3->isEnabled());
    EXPECT_TRUE(form->Button5->isEnabled());

    select("[Pictures]");
    pane->ListMODblClick();
    ASSERT_TRUE(listed("[..]"));
    ASSERT_TRUE(waitUntil([&] { return rows().contains("a.jpg"); }));
    EXPECT_EQ(rows(), (QStringList{"[..]", "a.jpg", "b.jpg"}));
    EXPECT_EQ(form->sMOCesta->text(), "mmc\\Pictures\\");
    // The walk holds both names, so this listing started from the top in a new session.
    EXPECT_EQ(lastWalk(), (QStringList{"mmc", "Pictures"}));
    const QTreeWidgetItem* a = form->ListMO->findItems("a.jpg", Qt::MatchExactly, 0).first();
    EXPECT_EQ(a->text(1), "1234");
    EXPECT_FALSE(a->text(2).isEmpty());

    // "[..]" returns to mmc; the parent button does the same.
    select("[..]");
    pane->ListMODblClick();
    ASSERT_TRUE(listed("[..]"));
    ASSERT_TRUE(waitUntil([&] { return rows().contains("[Pictures]"); }));
    EXPECT_EQ(form->link.moPath.components(), QStringList{"mmc"});
    EXPECT_EQ(lastWalk(), QStringList{"mmc"});

    select("[Empty]");
    pane->ListMODblClick();
    // An empty folder shows only "[..]", so listed("[..]") could match the old rows; the wait
    // checks the path depth instead.
    ASSERT_TRUE(waitUntil([&] { return form->link.moPath.size() == 2 && form->link.opStep == 0 &&
                                       rows() == QStringList{"[..]"}; },
                          Generous));

    pane->Button5Click();
    ASSERT_TRUE(waitUntil([&] { return rows().contains("[Pictures]"); }, Generous));
    pane->Button3Click();
    ASSERT_TRUE(listed("[mmc]"));
    EXPECT_EQ(rows(), (QStringList{"[mmc]", "[user]"}));
    EXPECT_TRUE(form->Label2->text().isEmpty());
    EXPECT_TRUE(form->sMOCesta->text().isEmpty());
    // At the top level, no path names are sent at all.
    EXPECT_TRUE(lastWalk().isEmpty());
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();
}

TEST_P(PhonePaneTest, NamesAreShownDecodedAndFileRowsDoNothingOnDoubleClick) {
    // Sets the path directly and relists it, without going through the top level.
    form->link.moPath = QStringList{"user"};
    pane->Refresh();
    ASSERT_TRUE(listed("[..]"));
    // The four rows are "[..]", "a&b.txt", "Píseň.mid" and the file "[]".
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 4; }));
    EXPECT_TRUE(rows().contains("a&b.txt"));
    EXPECT_TRUE(rows().contains(QString::fromUtf8("Píseň.mid")));
    EXPECT_EQ(form->Label2->text(),
              LanguageText(LangLine::FreeSpace) + "32 768 k " + LanguageText(LangLine::MemoryOf) + "65 536 k ");

    // Double-clicking a file row, even one whose caption looks bracketed, must neither change the
    // path nor start a session.
    for (const char* file : {"a&b.txt", "[]"}) {
        select(file);
        pane->ListMODblClick();
        EXPECT_EQ(form->link.moPath.components(), QStringList{"user"}) << file;
        EXPECT_EQ(form->link.opStep, 0) << file;
    }
}

TEST_P(PhonePaneTest, FavouriteJumpWalksTheWholePathFromTheTop) {
    FavouriteFolders& favourites = *form->favourites;
    // A top-level favourite has no menu entry; the one entry is the second.
    favourites.AddFavourite(favourites.MOdirs, "top", "");
    favourites.AddFavourite(favourites.MOdirs, "Pictures", "mmc\\Pictures\\");
    QAction* pictures = favourites.PopDirMO->actions().first();
    ASSERT_EQ(pictures->text(), "Pictures");

    // From inside another folder, part way through a walk's index.
    form->link.moPath = QStringList{"user"};
    // Starts as if a walk had already got one step into its path, so the jump must begin again
    // from the top.
    form->link.setPathIndex = 1;
    pictures->trigger();
    // A second jump while the first is under way is ignored.
    favourites.AddFavourite(favourites.MOdirs, "user", "user\\");
    favourites.PopDirMO->actions().at(1)->trigger();
    ASSERT_TRUE(waitUntil([&] { return rows().contains("a.jpg") && form->link.opStep == 0; }, Generous))
        << prompt.errors.join('\n').toStdString();
    EXPECT_EQ(form->link.moPath.components(), (QStringList{"mmc", "Pictures"}));
    EXPECT_EQ(form->link.moPath.depth(), 3);
    EXPECT_EQ(form->sMOCesta->text(), "mmc\\Pictures\\");
    EXPECT_EQ(lastWalk(), (QStringList{"mmc", "Pictures"}));

    // Not connected: nothing happens.
    form->port.Close();
    favourites.PopDirMO->actions().at(1)->trigger();
    EXPECT_EQ(form->link.moPath.components(), (QStringList{"mmc", "Pictures"}));
    EXPECT_EQ(form->link.opStep, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, PhonePaneTest, testing::ValuesIn(LineSettings), LineSettingName);
