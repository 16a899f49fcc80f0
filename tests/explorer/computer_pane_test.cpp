// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/chyba.h"
#include "common/language_table.h"
#include "explorer/computer_pane.h"
#include "explorer/elided_label.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "support/scripted_prompt.h"
#include "temp_tree.h"
#include "two_panes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both panes on one tab, as the main window has them, with the language
// lines numbered.
class ComputerPaneTest : public TwoPanes {
protected:
    // Every test starts from the same tree: data/music/rock, data/[x] and data/notes.txt.
    ComputerPaneTest() {
        ShowTab();
        tree.folder("data/music/rock");
        tree.folder("data/[x]");
        tree.file("data/notes.txt", 12);
    }

    // Keys go to the computer list widget, which is where its navigation keys are handled.
    void Key(int key) { QTest::keyClick(pc.listPC, static_cast<Qt::Key>(key)); }
    // Each row whose first column matches is selected and made current; a caption with no match
    // leaves nothing selected.
    void SelectRow(const QString& caption) {
        pc.listPC->clearSelection();
        for (int i = 0; i < pc.listPC->topLevelItemCount(); ++i)
            if (pc.listPC->topLevelItem(i)->text(0) == caption) {
                pc.listPC->setCurrentItem(pc.listPC->topLevelItem(i));
                pc.listPC->topLevelItem(i)->setSelected(true);
            }
    }

    ScriptedPrompt prompt;
    TempTree tree;
};

}  // namespace

// The listed path gains a trailing slash and the path bar shows it. Folders are captioned in
// brackets after the parent row "[..]", which starts out selected.
TEST_F(ComputerPaneTest, GoingDownAndUp) {
    pc.PCFolderListing(tree.root() + "data");
    EXPECT_EQ(pc.pcPath, tree.root() + "data/");
    EXPECT_EQ(pc.sPCCesta->text(), pc.pcPath);
    EXPECT_EQ(pc.listPC->Captions(), (QStringList{"[..]", "[[x]]", "[music]", "notes.txt"}));
    EXPECT_EQ(pc.listPC->SelectedCaption(), "[..]");
    EXPECT_TRUE(pc.Button1->isEnabled());
    EXPECT_TRUE(pc.Button2->isEnabled());

    SelectRow("[music]");
    Key(Qt::Key_Return);
    EXPECT_EQ(pc.pcPath, tree.root() + "data/music/");

    SelectRow("[rock]");
    // The double-click signal is emitted directly, without a mouse.
    Q_EMIT pc.listPC->itemDoubleClicked(pc.listPC->currentItem(), 0);
    EXPECT_EQ(pc.pcPath, tree.root() + "data/music/rock/");
    // The rock folder is empty, so only the parent row remains.
    EXPECT_EQ(pc.listPC->Captions(), QStringList{"[..]"});

    Key(Qt::Key_Backspace);
    EXPECT_EQ(pc.pcPath, tree.root() + "data/music/");
    SelectRow("[..]");
    Key(Qt::Key_Enter);
    EXPECT_EQ(pc.pcPath, tree.root() + "data/");

    // A folder named [x] is entered by its own name.
    SelectRow("[[x]]");
    Key(Qt::Key_Return);
    EXPECT_EQ(pc.pcPath, tree.root() + "data/[x]/");

    // Button2Click goes up one level.
    pc.Button2Click();
    EXPECT_EQ(pc.pcPath, tree.root() + "data/");

    // Enter on a file changes nothing.
    SelectRow("notes.txt");
    Key(Qt::Key_Return);
    EXPECT_EQ(pc.pcPath, tree.root() + "data/");
}

// At "/" there is no parent row and both navigation buttons are off. Button1Click from deeper down
// jumps straight to "/".
TEST_F(ComputerPaneTest, NavigationButtonsDisabledAtAVolumeRoot) {
    pc.PCFolderListing("/");
    EXPECT_EQ(pc.pcPath, "/");
    EXPECT_FALSE(pc.Button1->isEnabled());
    EXPECT_FALSE(pc.Button2->isEnabled());
    EXPECT_FALSE(pc.listPC->Captions().contains("[..]"));
    // Backspace at the root stays there.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(pc.pcPath, "/");

    pc.PCFolderListing(tree.root() + "data");
    pc.Button1Click();
    EXPECT_EQ(pc.pcPath, "/");
    EXPECT_FALSE(pc.Button2->isEnabled());
}

// A folder that cannot be read is still set as the path and shown in the bar, with an empty list.
TEST_F(ComputerPaneTest, FolderThatCannotBeListedStillBecomesCurrent) {
    pc.PCFolderListing(tree.root() + "gone");
    EXPECT_EQ(pc.pcPath, tree.root() + "gone/");
    EXPECT_EQ(pc.sPCCesta->text(), pc.pcPath);
    EXPECT_EQ(pc.listPC->topLevelItemCount(), 0);
}

TEST_F(ComputerPaneTest, VolumeSelectorWithTypeTextsAndSpecialFolders) {
    pc.BuildDriveList();
    EXPECT_EQ(pc.pcPath, "/");
    const int items = pc.Combo1->count();
    ASSERT_GE(items, 3);
    EXPECT_EQ(pc.Combo1->itemText(0), "/  L38 ");  // "/" is a fixed volume
    EXPECT_EQ(pc.Combo1->currentIndex(), 0);
    EXPECT_EQ(pc.Combo1->itemText(items - 2), "L42 ");
    EXPECT_EQ(pc.Combo1->itemText(items - 1), "L88 ");

    // A rebuild keeps the choice and the current folder.
    pc.Combo1->setCurrentIndex(items - 1);
    // The choice is set first and the path is changed afterwards, so that the rebuild can be seen
    // to keep both.
    pc.pcPath = tree.root();
    pc.BuildDriveList();
    EXPECT_EQ(pc.Combo1->currentIndex(), items - 1);
    EXPECT_EQ(pc.pcPath, tree.root());
}

TEST_F(ComputerPaneTest, DesktopEntryListsTheDesktopOrRaisesLine49) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", tree.root().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (tree.root() + "config").toLocal8Bit());
    pc.BuildDriveList();
    const int desktop = pc.Combo1->count() - 2;
    pc.PCFolderListing(tree.root() + "data");

    // EXPECT_THROW runs the selection once; the try block runs it again to look at the message.
    EXPECT_THROW(pc.Combo1Select(desktop), Chyba);
    try {
        pc.Combo1Select(desktop);
    } catch (const Chyba& error) {
        EXPECT_EQ(error.message(), "L49 ");
    }
    EXPECT_EQ(pc.pcPath, tree.root() + "data/");

    tree.folder("Desktop");
    tree.file("Desktop/todo.txt", 1);
    pc.Combo1Select(desktop);
    EXPECT_EQ(pc.pcPath, tree.root() + "Desktop/");
    EXPECT_TRUE(pc.listPC->Captions().contains("todo.txt"));
    EXPECT_TRUE(pc.Label1->text().startsWith("L33 "));
    qputenv("HOME", home);
    if (config.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
}

// The active side's path bar takes the Highlight colour as its Window colour. Clicking the
// computer bar hands activity over, and so does listing a folder, because it gives the list the
// focus.
TEST_F(ComputerPaneTest, ActivePaneColours) {
    focus.Activate(PaneFocus::Side::Phone);
    EXPECT_TRUE(mo.sMOCesta->IsActive());
    EXPECT_FALSE(pc.sPCCesta->IsActive());
    EXPECT_EQ(focus.Active(), PaneFocus::Side::Phone);
    EXPECT_EQ(mo.sMOCesta->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Highlight));
    EXPECT_NE(pc.sPCCesta->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Highlight));

    QTest::mouseClick(pc.sPCCesta, Qt::LeftButton);
    EXPECT_EQ(focus.Active(), PaneFocus::Side::Computer);
    EXPECT_TRUE(pc.sPCCesta->IsActive());
    EXPECT_FALSE(mo.sMOCesta->IsActive());

    // Listing a folder gives the computer list the focus, which activates it.
    focus.Activate(PaneFocus::Side::Phone);
    pc.PCFolderListing(tree.root());
    EXPECT_EQ(focus.Active(), PaneFocus::Side::Computer);
}

// Nearest rounds halves to even: 512 is 0.5 KiB and gives 0, 1536 gives 2, 2560 gives 2 and 3584
// gives 4, while Truncate drops the fraction. 1264195584 is exactly 1234566 KiB; adding 512 is a
// half, which stays at the even 1234566, and one byte more gives 1234567.
TEST(DriveSpace, KibRoundedToNearestEvenOrTruncated) {
    const struct {
        std::int64_t bytes;
        std::int64_t nearest;
        std::int64_t truncated;
    } cases[] = {
        {0, 0, 0},       {511, 0, 0},      {512, 0, 0},       {513, 1, 0},
        {1536, 2, 1},    {2560, 2, 2},     {3584, 4, 3},      {1264195584LL, 1234566, 1234566},
        {1264196096LL, 1234566, 1234566}, {1264196097LL, 1234567, 1234566},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KibOf(c.bytes, ComputerPane::KibRounding::Nearest), c.nearest) << c.bytes;
        EXPECT_EQ(KibOf(c.bytes, ComputerPane::KibRounding::Truncate), c.truncated) << c.bytes;
    }
}
