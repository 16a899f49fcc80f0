// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/core/pc_folder.h"
#include "explorer/volumes.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

namespace {

// Turning a row into std::string values lets gtest print a mismatch readably.
std::vector<std::string> Row(const PaneRow& row) {
    return {row.name.toStdString(), row.size.toStdString(), row.date.toStdString()};
}

// March5 has a time of day, so it is shown with its time. Midnight is shown as the date alone.
const QDateTime March5 = QDateTime(QDate(2006, 3, 5), QTime(9, 7, 3));
const QDateTime Midnight = QDateTime(QDate(2010, 12, 31), QTime(0, 0));

}  // namespace

TEST(ComputerFolder, ListsParentFoldersThenFilesWithoutHiddenEntries) {
    TempTree tree;
    tree.folder("sub/b_dir");
    tree.folder("sub/[x]");
    tree.folder("sub/.cache");
    tree.file("sub/a.txt", 0, March5);
    tree.file("sub/big.bin", 1234567, Midnight);
    tree.file("sub/Zeta", 5, March5);
    tree.file("sub/.hidden", 1, March5);
    tree.touch("sub/b_dir", March5);
    tree.touch("sub/[x]", Midnight);

    // Six rows: the parent, two folders, three files. ".cache" and ".hidden" are left out. The
    // folder "[x]" gets a caption of "[[x]]" and sorts before "[b_dir]".
    const QList<PaneRow> rows = ListComputerFolder(tree.root() + "sub/");
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].name, "[..]");
    EXPECT_EQ(rows[0].size, "  <DIR>");
    using R = std::vector<std::string>;
    EXPECT_EQ(Row(rows[1]), (R{"[[x]]", "  <DIR>", "31.12.2010"}));
    EXPECT_EQ(Row(rows[2]), (R{"[b_dir]", "  <DIR>", "05.03.2006 09:07:03"}));
    EXPECT_EQ(Row(rows[3]), (R{"a.txt", "0", "05.03.2006 09:07:03"}));
    EXPECT_EQ(Row(rows[4]), (R{"big.bin", "1234567", "31.12.2010"}));
    // Zeta comes after big.bin, so file names compare without regard to case. Sizes are plain
    // digits, like 1234567.
    EXPECT_EQ(Row(rows[5]), (R{"Zeta", "5", "05.03.2006 09:07:03"}));
}

TEST(ComputerFolder, FolderThatCannotBeReadGivesNoRows) {
    TempTree tree;
    // A missing folder and a plain file both give no rows at all, not even the parent row.
    EXPECT_TRUE(ListComputerFolder(tree.root() + "missing/").isEmpty());
    tree.file("plain", 3);
    EXPECT_TRUE(ListComputerFolder(tree.root() + "plain").isEmpty());
}

TEST(ComputerFolder, VolumeRootHasNoParentRow) {
    ASSERT_TRUE(IsVolumeRoot("/"));
    // The volume root "/" is listed without a parent row.
    const QList<PaneRow> rows = ListComputerFolder("/");
    for (const PaneRow& row : rows)
        EXPECT_NE(row.name, "[..]");
    TempTree tree;
    tree.folder("a");
    EXPECT_FALSE(IsVolumeRoot(tree.root() + "a/"));
}

TEST(ComputerFolder, DatesInLocalTimeMidnightAsDateAlone) {
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(0, 0), "05.03.2006"},
        {QTime(0, 0, 1), "05.03.2006 00:00:01"},
        {QTime(9, 7, 3), "05.03.2006 09:07:03"},
        {QTime(23, 59, 59), "05.03.2006 23:59:59"},
    };
    // Only exactly 00:00:00 drops the time. One second later, 00:00:01, is shown in full.
    for (const auto& c : cases)
        EXPECT_EQ(FormatEntryDate(QDateTime(QDate(2006, 3, 5), c.time)).toStdString(), c.text);
}

TEST(ComputerFolder, ParentOfUpPath) {
    const struct {
        const char* up;
        const char* parent;
    } cases[] = {
        {"/home/user/data/..", "/home/user"},
        {"/home/user/..", "/home"},
        {"/home/..", "/"},
        {"/home/user//..", "/home"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParentFolderOf(c.up).toStdString(), c.parent) << c.up;
    // WithFinalSlash leaves exactly one trailing slash, so "/" stays "/".
    EXPECT_EQ(WithFinalSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithFinalSlash("/a/b//"), "/a/b/");
    EXPECT_EQ(WithFinalSlash("/"), "/");
}

TEST(PaneRowOrder, ParentAndFoldersComeBeforeEveryFile) {
    // Names beginning with punctuation that sorts before "[" stay among the
    // files, and so does a file named like a folder.
    const RowKind F = RowKind::File, D = RowKind::Folder;
    QList<PaneRow> rows = {{"(draft).txt", "1", "", F}, {"[zz]", DirSizeText, "", D},
                           {"!readme", "1", "", F},     {"[..]", DirSizeText, "", RowKind::Parent},
                           {"[Alpha]", DirSizeText, "", D}, {"b", "1", "", F},
                           {"A", "1", "", F},           {"10", "1", "", F},
                           {"[file]", "1", "", F}};
    // After sorting, the parent comes first, then the folders ignoring case, then every file.
    // "[file]" stays among the files, and punctuation and digits come before letters.
    SortPaneRows(rows);
    QStringList names;
    for (const PaneRow& row : rows)
        names << row.name;
    EXPECT_EQ(names, (QStringList{"[..]", "[Alpha]", "[zz]", "!readme", "(draft).txt", "[file]", "10", "A", "b"}));
}

TEST(VolumeTypes, ClassifiedLikeDriveTypes) {
    const struct {
        VolumeFacts facts;
        DriveType type;
    } cases[] = {
        {{"/", "ext4", "/dev/nvme0n1p2", true, false}, DriveType::Fixed},
        {{"/", "overlay", "overlay", true, false}, DriveType::Fixed},
        {{"/home", "btrfs", "/dev/sda3", true, false}, DriveType::Fixed},
        {{"/mnt/stick", "vfat", "/dev/sdb1", true, true}, DriveType::Removable},
        {{"/media/ann/CARD", "exfat", "/dev/mmcblk0p1", true, false}, DriveType::Removable},
        {{"/mnt/share", "nfs4", "server:/export", true, false}, DriveType::Remote},
        {{"/mnt/win", "cifs", "//server/share", true, false}, DriveType::Remote},
        {{"/media/cdrom", "iso9660", "/dev/sr0", true, true}, DriveType::Optical},
        {{"/run/user/1000", "tmpfs", "tmpfs", true, false}, DriveType::RamDisk},
        {{"/mnt/gone", "ext4", "/dev/sdc1", false, false}, DriveType::NoRootFolder},
        {{"/mnt/odd", "fuse.portal", "portal", true, false}, DriveType::Unknown},
    };
    // The case whose fourth value is false gives NoRootFolder. A memory card counts as Removable,
    // network file systems as Remote, tmpfs as RamDisk, and an unrecognised fuse type as Unknown.
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyVolume(c.facts), c.type) << c.facts.rootPath.toStdString();
    // DriveTypeLine gives the language line used to name each drive type.
    EXPECT_EQ(DriveTypeLine(DriveType::Unknown), LangLine::DriveUnknown);
    EXPECT_EQ(DriveTypeLine(DriveType::RamDisk), LangLine::DriveRamDisk);
}
