// SPDX-License-Identifier: GPL-3.0-or-later
// The favourite-folder menus of both panes and their two files.
#include "explorer/core/command_busy.h"
#include "explorer/favourite_folders.h"
#include "explorer/pane_commands.h"
#include "support/hostile_files.h"
#include "support/scripted_prompt.h"
#include "temp_tree.h"
#include "two_panes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>
#include <unistd.h>

namespace {

class FavouriteFoldersTest : public TwoPanes {
protected:
    // The tab comes from TwoPanes; Load(data) reads the two list files from a folder under the
    // temporary store, and that folder does not exist until WriteFile or Save creates it. The
    // tree's "music" and "docs" folders are where the computer pane is sent.
    FavouriteFoldersTest() : busy(tab.paneCommands->busy), favourites(*tab.favourites) {
        data = store.root() + "Telvorin Controller/";
        tree.folder("music");
        tree.folder("docs");
    }

    QByteArray ReadFile(const QString& name) {
        QFile file(data + name);
        // A file that cannot be opened reads as "<missing>", so a check against an empty
        // QByteArray proves the file was written with no bytes rather than never written.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void WriteFile(const QString& name, const QByteArray& bytes) {
        // The data folder is made on demand. The ASSERT only leaves this helper, not the calling
        // test.
        QDir().mkpath(data);
        QFile file(data + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The captions of a menu's favourite entries, in order.
    static QStringList Entries(QMenu* menu) {
        QStringList captions;
        for (QAction* entry : menu->actions()) {
            // Favourite entries come first and stop at the first separator, so any actions after
            // it are left out.
            if (entry->isSeparator())
                break;
            captions << entry->text();
        }
        return captions;
    }
    // The position counts every action in the menu.
    QAction* Entry(QMenu* menu, int position) { return menu->actions().at(position); }

    ScriptedPrompt prompt;
    CommandBusy& busy;
    FavouriteFolders& favourites;
    TempTree store;
    TempTree tree;
    QString data;
};

}  // namespace

TEST_F(FavouriteFoldersTest, MissingComputerFileKeepsThePhoneFavourites) {
    const QByteArray phone = EncodeFavouriteRecords({{"Pictures", "mmc\\Pictures\\"}, {"Sounds", "user\\Sounds\\"}});
    WriteFile("MOdirs.dat", phone);
    // PCdirs.dat is absent, so the computer list starts empty while the phone list is read as
    // usual.
    favourites.Load(data);
    EXPECT_EQ(Entries(favourites.PopDirPC), QStringList{});
    EXPECT_EQ(Entries(favourites.PopDirMO), (QStringList{"Pictures", "Sounds"}));
    ASSERT_TRUE(favourites.Save());
    EXPECT_EQ(ReadFile("MOdirs.dat"), phone);
    // Saving writes the empty computer list as an empty file, not "<missing>", and leaves the
    // phone bytes exactly as they were read.
    EXPECT_EQ(ReadFile("PCdirs.dat"), QByteArray());
    EXPECT_TRUE(prompt.errors.isEmpty());
}

TEST_F(FavouriteFoldersTest, AddedComputerFavouritesAreJumpedToAndKept) {
    favourites.Load(data);
    pc.PCFolderListing(tree.root() + "music");
    // Five answers for five triggers: "R&D" is added, an empty answer and a cancelled prompt
    // (nullopt) add nothing, 60 x's are cut to 50, and the last "R&D" is used from "docs". That
    // gives three entries.
    prompt.textAnswers = {QString("R&D"), QString(), std::nullopt, QString(60, 'x'), QString("R&D")};
    for (int i = 0; i < 4; ++i)
        favourites.Pidataktulnadres1->trigger();
    pc.PCFolderListing(tree.root() + "docs");
    favourites.Pidataktulnadres1->trigger();  // the same name again is a second favourite
    EXPECT_EQ(prompt.questions.first(), "L123 ");
    // An "&" in a name is doubled in the caption, so the menu shows it as a character instead of a
    // shortcut mark.
    EXPECT_EQ(Entries(favourites.PopDirPC), (QStringList{"R&&D", QString(50, 'x'), "R&&D"}));

    // Entry 1 is the 50-x favourite added in "music". The pane goes there with a final slash.
    Entry(favourites.PopDirPC, 1)->trigger();
    EXPECT_EQ(pc.pcPath, tree.root() + "music/");
    Entry(favourites.PopDirPC, 2)->trigger();
    EXPECT_EQ(pc.pcPath, tree.root() + "docs/");

    // While a command runs, nothing moves.
    {
        // While the Scope holds busy, triggering a favourite leaves the pane where it was.
        CommandBusy::Scope running(busy);
        Entry(favourites.PopDirPC, 0)->trigger();
    }
    EXPECT_EQ(pc.pcPath, tree.root() + "docs/");

    ASSERT_TRUE(favourites.Save());
    // Names are saved as typed, not as the doubled captions, in the order added, and both "R&D"
    // records stay.
    EXPECT_EQ(DecodeFavouriteRecords(ReadFile("PCdirs.dat")),
              (QList<FavouriteRecord>{{"R&D", tree.root() + "music/"},
                                      {QString(50, 'x'), tree.root() + "music/"},
                                      {"R&D", tree.root() + "docs/"}}));
}

TEST_F(FavouriteFoldersTest, FolderThatIsGoneOrTooLongToKeep) {
    favourites.Load(data);
    pc.PCFolderListing(tree.root() + "music");
    prompt.textAnswers = {QString("m")};
    favourites.Pidataktulnadres1->trigger();
    QDir(tree.root() + "music").removeRecursively();
    pc.PCFolderListing(tree.root() + "docs");
    // The favourite points at the folder just removed. The pane stays in "docs", and one error
    // names the missing path.
    Entry(favourites.PopDirPC, 0)->trigger();
    EXPECT_EQ(pc.pcPath, tree.root() + "docs/");
    ASSERT_EQ(prompt.errors.size(), 1);
    EXPECT_TRUE(prompt.errors.first().contains(tree.root() + "music/"));

    // A path cut to its field could name another folder: not added.
    pc.pcPath = tree.root() + QString(260, 'd') + "/";
    prompt.textAnswers = {QString("long")};
    favourites.Pidataktulnadres1->trigger();
    EXPECT_EQ(prompt.errors.size(), 2);
    EXPECT_EQ(favourites.PCdirs.records.size(), 1);
}

TEST_F(FavouriteFoldersTest, TopLevelPhoneFavouriteIsKeptWithoutAnEntry) {
    // 407 bytes hold one whole 307-byte record of zeros and 100 bytes of a partial one. The whole
    // record is loaded, but it gives no menu entry.
    WriteFile("PCdirs.dat", QByteArray(307 + 100, '\0'));  // one empty record, then a partial one
    // "top" has an empty path. It stays in the list, but only "Pictures" gets a menu entry.
    WriteFile("MOdirs.dat", EncodeFavouriteRecords({{"top", ""}, {"Pictures", "mmc\\Pictures\\"}}));
    favourites.Load(data);
    EXPECT_EQ(favourites.PCdirs.records.size(), 1);
    EXPECT_EQ(Entries(favourites.PopDirPC), QStringList{});
    ASSERT_EQ(Entries(favourites.PopDirMO), QStringList{"Pictures"});
    // The one entry stands for the second record.
    EXPECT_EQ(Entry(favourites.PopDirMO, 0)->data().toInt(), 1);
    ASSERT_TRUE(favourites.Save());
    EXPECT_EQ(ReadFile("PCdirs.dat").size(), 307);
    // Saving drops the partial 100 bytes, which leaves exactly one record of 307 bytes. Both phone
    // records are kept.
    EXPECT_EQ(DecodeFavouriteRecords(ReadFile("MOdirs.dat")).size(), 2);
}

TEST_F(FavouriteFoldersTest, FileThatCannotBeReadIsNeverWrittenOver) {
    // A folder where the file should be: it exists but cannot be read.
    QDir().mkpath(data + "MOdirs.dat/inside");
    WriteFile("PCdirs.dat", EncodeFavouriteRecords({{"a", "/"}}));
    favourites.Load(data);
    EXPECT_EQ(Entries(favourites.PopDirPC), QStringList{"a"});
    // The phone list was never read and is unchanged, so Save succeeds without touching the folder
    // in its place.
    EXPECT_TRUE(favourites.Save());
    EXPECT_TRUE(QFileInfo(data + "MOdirs.dat/inside").isDir());

    // Favourites added to that list cannot be kept: the user is told.
    favourites.AddFavourite(favourites.MOdirs, "new", "mmc\\");
    // Once the unreadable list has a change, Save refuses to write over it and reports the error.
    EXPECT_FALSE(favourites.Save());
    EXPECT_EQ(prompt.errors, QStringList{"Chyba při ukládání oblíbených adresářů!"});
    EXPECT_TRUE(QFileInfo(data + "MOdirs.dat/inside").isDir());
}

TEST_F(FavouriteFoldersTest, SaveThatFailsShowsTheErrorAndKeepsTheOldFiles) {
    const QByteArray pcOld = EncodeFavouriteRecords({{"old", "/"}});
    const QByteArray moOld = EncodeFavouriteRecords({{"old", "mmc\\"}});
    WriteFile("PCdirs.dat", pcOld);
    WriteFile("MOdirs.dat", moOld);
    favourites.Load(data);
    favourites.AddFavourite(favourites.PCdirs, "new", "/tmp/");
    favourites.AddFavourite(favourites.MOdirs, "new", "user\\");

    // The folder read-only; the superuser writes there all the same, so
    // writing is also refused by a file size limit of zero.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ normally ends the process when the size limit is passed. Ignoring it makes the write
    // fail instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    const bool saved_ok = favourites.Save();
    // The limit and the handler are put back before any check, so a failed EXPECT cannot leave the
    // process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(prompt.errors, QStringList{"Chyba při ukládání oblíbených adresářů!"});
    EXPECT_EQ(ReadFile("PCdirs.dat"), pcOld);
    EXPECT_EQ(ReadFile("MOdirs.dat"), moOld);
    // QDir::Hidden is included, so a hidden temporary file left by the failed save would show up
    // here.
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), (QStringList{"MOdirs.dat", "PCdirs.dat"}));
}

TEST_F(FavouriteFoldersTest, FilesOfTheWrongSizeAreToldAndNeverLost) {
    // 256 MB that take no room on the disk: not read into memory, and kept
    // as they are.
    const qint64 huge = 256 * 1024 * 1024;
    QDir().mkpath(data);
    ASSERT_TRUE(MakeSparseFile(data + "PCdirs.dat", huge));
    // A partial last record: the whole records before it are used.
    WriteFile("MOdirs.dat", EncodeFavouriteRecords({{"Pictures", "mmc\\Pictures\\"}}) + "abc");
    // The load must grow peak memory by under 4 MiB. This shows the 256 MiB file is judged by its
    // size and never read.
    const long grown = PeakMemoryGrowthKiB([&] { favourites.Load(data); });
    EXPECT_LT(grown, 4 * 1024);
    EXPECT_TRUE(favourites.PCdirs.records.isEmpty());
    EXPECT_EQ(Entries(favourites.PopDirMO), QStringList{"Pictures"});
    ASSERT_EQ(prompt.errors.size(), 2);
    EXPECT_TRUE(prompt.errors[0].contains(QStringLiteral("too large (over %1 bytes) and was not read: %2")
                                              .arg(FavouriteFile::MaxFileSize)
                                              .arg(data + "PCdirs.dat")))
        << prompt.errors[0].toStdString();
    EXPECT_TRUE(prompt.errors[1].contains("The last 3 bytes of the favourite-folder file are no whole record"))
        << prompt.errors[1].toStdString();
    // The computer list was not read, so Save succeeds and leaves the sparse file at its full
    // size.
    EXPECT_TRUE(favourites.Save());
    EXPECT_EQ(QFileInfo(data + "PCdirs.dat").size(), huge);

    // The limit itself is read; one record more is refused.
    const struct {
        qint64 size;
        qsizetype records;
    } cases[] = {{FavouriteFile::MaxFileSize, FavouriteFile::MaxRecords},
                 {FavouriteFile::MaxFileSize + FavouriteRecordLayout::RecordSize, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(MakeSparseFile(data + "PCdirs.dat", c.size));
        FavouriteFile file(data + "PCdirs.dat");
        file.Load();
        EXPECT_EQ(file.records.size(), c.records) << c.size;
        // A problem is reported exactly when no records were loaded, in both cases.
        EXPECT_EQ(file.problem().isEmpty(), c.records > 0) << c.size;
    }
}
