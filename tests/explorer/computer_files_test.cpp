// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/core/computer_files.h"
#include "temp_tree.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

// A slash is added only when the folder does not already end with one, an empty folder gives the
// bare name, and brackets stay literal.
TEST(JoinPath, OneSlashBetweenFolderAndName) {
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/home/u/", "a.txt", "/home/u/a.txt"},
        {"/home/u", "a.txt", "/home/u/a.txt"},
        {"/", "tmp", "/tmp"},
        {"", "x", "x"},
        {"/data/", "[x]", "/data/[x]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

// Hidden names, backslashes and non-ASCII letters are accepted. An empty name, "." and "..", any
// slash and an embedded NUL are refused.
TEST(EntryName, AcceptableNames) {
    for (const char* good : {"a", "[data]", "a b.txt", ".hidden", "x\\y", "Píseň"})
        EXPECT_TRUE(IsAcceptableEntryName(QString::fromUtf8(good))) << good;
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                               QStringLiteral("/"), QStringLiteral("a") + QChar(0)})
        EXPECT_FALSE(IsAcceptableEntryName(bad)) << bad.toStdString();
}

// RemoveEntry returns the paths it could not remove, so an empty list means the whole tree is
// gone, hidden entries included.
TEST(RemoveEntry, TreeWithHiddenEntriesGoesWhole) {
    TempTree tree;
    tree.folder("t/sub/.hid");
    tree.file("t/sub/.hid/x", 3);
    tree.file("t/.dot", 1);
    tree.file("t/a", 1);
    EXPECT_TRUE(RemoveEntry(tree.root() + "t").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tree.root() + "t"));
}

// The tree holds a link out to a folder that must survive and a link back to its own root; both go
// as links, and the cycle does not make the removal loop.
TEST(RemoveEntry, LinksAreRemovedNeverFollowed) {
    TempTree outside;
    outside.folder("target");
    outside.file("target/keep.txt", 5);
    TempTree tree;
    tree.folder("t");
    tree.file("t/a", 1);
    ASSERT_TRUE(QFile::link(outside.root() + "target", tree.root() + "t/link"));
    ASSERT_TRUE(QFile::link(outside.root() + "target", tree.root() + "toplink"));
    ASSERT_TRUE(QFile::link(tree.root() + "t", tree.root() + "t/cycle"));

    // A link to a folder, inside a tree and as the entry itself.
    EXPECT_TRUE(RemoveEntry(tree.root() + "t").isEmpty());
    EXPECT_TRUE(RemoveEntry(tree.root() + "toplink").isEmpty());
    // The top-level link itself is gone, while the folder it pointed to is untouched.
    EXPECT_FALSE(QFileInfo(tree.root() + "toplink").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.root() + "target/keep.txt"));
}

// A path that is missing counts as not removed and is reported back.
TEST(RemoveEntry, MissingEntryIsReported) {
    TempTree tree;
    EXPECT_EQ(RemoveEntry(tree.root() + "nothing"), QStringList{tree.root() + "nothing"});
}

// An existing target blocks a rename even when it is an empty folder. A slash or ".." is refused
// before anything is tried, and the blocked targets keep their content. A missing source gives
// Failed.
TEST(RenameEntry, NeverReplacesAndRefusesBadNames) {
    TempTree tree;
    tree.file("a.txt", 1);
    tree.file("b.txt", 2);
    tree.folder("empty");
    tree.folder("dir");
    EXPECT_EQ(RenameEntry(tree.root(), "a.txt", "b.txt"), RenameOutcome::Exists);
    EXPECT_EQ(RenameEntry(tree.root(), "dir", "empty"), RenameOutcome::Exists);
    EXPECT_EQ(RenameEntry(tree.root(), "a.txt", "x/y"), RenameOutcome::BadName);
    EXPECT_EQ(RenameEntry(tree.root(), "a.txt", ".."), RenameOutcome::BadName);
    EXPECT_EQ(QFileInfo(tree.root() + "b.txt").size(), 2);
    EXPECT_TRUE(QFileInfo(tree.root() + "empty").isDir());

    EXPECT_EQ(RenameEntry(tree.root(), "a.txt", "c.txt"), RenameOutcome::Done);
    EXPECT_TRUE(QFileInfo::exists(tree.root() + "c.txt"));
    EXPECT_EQ(RenameEntry(tree.root(), "dir", "[dir]"), RenameOutcome::Done);
    EXPECT_TRUE(QFileInfo(tree.root() + "[dir]").isDir());
    EXPECT_EQ(RenameEntry(tree.root(), "gone", "d"), RenameOutcome::Failed);
}

// Creation fails when a folder or a file already has the name, and a name with a slash is refused
// without creating anything outside the folder.
TEST(CreateFolder, NewNameOnly) {
    TempTree tree;
    tree.file("f", 1);
    EXPECT_TRUE(CreateFolder(tree.root(), "new"));
    EXPECT_FALSE(CreateFolder(tree.root(), "new"));
    EXPECT_FALSE(CreateFolder(tree.root(), "f"));
    EXPECT_FALSE(CreateFolder(tree.root(), "../escape"));
    EXPECT_FALSE(QFileInfo::exists(tree.root() + "../escape"));
}

// Folders and files come back in separate lists, hidden files included. Links to either kind and
// the FIFO are put in skipped rather than followed; each list is in name order.
TEST(ReadFolderForCopy, FilesAndFoldersOnlyLinksAndSpecialFilesNoted) {
    TempTree tree;
    tree.folder("sub");
    tree.file("a.txt", 1);
    tree.file(".hidden", 1);
    ASSERT_TRUE(QFile::link(tree.root() + "sub", tree.root() + "loop"));
    ASSERT_TRUE(QFile::link(tree.root() + "a.txt", tree.root() + "alias.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.root() + "pipe").constData(), 0600), 0);

    const FolderContents contents = ReadFolderForCopy(tree.root());
    EXPECT_EQ(contents.folders, QStringList{"sub"});
    EXPECT_EQ(contents.files, (QStringList{".hidden", "a.txt"}));
    EXPECT_EQ(contents.skipped, (QStringList{"alias.txt", "loop", "pipe"}));
}
