// SPDX-License-Identifier: GPL-3.0-or-later
// The computer side of the pane commands on a temporary folder: delete,
// rename, new folder, edit and open, with the questions answered from a
// script.
#include "common/language_table.h"
#include "explorer/computer_pane.h"
#include "explorer/pane_commands.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"
#include "temp_tree.h"
#include "two_panes.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Runs `hook` once, at the first yes/no question, before answering it.
class HookedPrompt : public ScriptedPrompt {
public:
    std::function<void()> hook;
    bool askYesNo(const QString& question) override {
        if (hook)
            std::exchange(hook, nullptr)();
        return ScriptedPrompt::askYesNo(question);
    }
};

class PaneCommandsTest : public TwoPanes {
protected:
    PaneCommandsTest()
        : sbKopirovat(tab.sbKopirovat),
          sbEditovat(tab.sbEditovat),
          sbNacist(tab.sbNacist),
          sbPrejmenovat(tab.sbPrejmenovat),
          sbAdresar(tab.sbAdresar),
          sbSmazat(tab.sbSmazat),
          pAktualizovat(tab.pAktualizovat),
          pPrejmenovat(tab.pPrejmenovat) {
        // The tree has a file "[data]" that looks like a folder caption, and a folder "sub" that
        // holds only a hidden file. The pane starts at the tree root.
        ShowTab();

        tree.folder("data/sub");
        tree.file("data/sub/.hidden", 3);
        tree.file("data/[data]", 7);
        tree.file("data/notes.txt", 12);
        pc.PCFolderListing(tree.root());
    }

    QString path(const QString& relative) const { return tree.root() + relative; }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the computer list, so they reach its shortcuts as a user's presses would.
        QTest::keyClick(pc.listPC, key, modifiers);
    }
    // Selects the rows with these captions; with `kind`, only rows of it.
    void Select(const QStringList& captions, std::optional<RowKind> kind = std::nullopt) {
        pc.listPC->clearSelection();
        for (int i = 0; i < pc.listPC->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = pc.listPC->topLevelItem(i);
            // Folders are shown in brackets, so the file "[data]" and the folder "data" have the
            // same caption. `kind` picks between them.
            if (captions.contains(item->text(0)) && (!kind || PaneList::RowOf(item).kind == *kind))
                item->setSelected(true);
        }
    }

    HookedPrompt prompt;
    QPushButton *sbKopirovat, *sbEditovat, *sbNacist, *sbPrejmenovat, *sbAdresar, *sbSmazat;
    QAction *pAktualizovat, *pPrejmenovat;
    TempTree tree;
};

}  // namespace

TEST_F(PaneCommandsTest, DeleteOfAFileNamedLikeAFolderKeepsTheFolder) {
    tree.folder("data/data");
    tree.file("data/data/inside", 1);
    pc.PCFolderListing(path("data"));
    Select({"[data]"}, RowKind::File);
    prompt.yesNoAnswers = {true};
    Key(Qt::Key_Delete);
    // Exactly one question is asked, and only the file goes. The folder of the same caption, with
    // its contents, stays listed.
    EXPECT_EQ(prompt.questions, QStringList{"L51 "});
    EXPECT_FALSE(QFileInfo::exists(path("data/[data]")));
    EXPECT_TRUE(QFileInfo::exists(path("data/data/inside")));
    EXPECT_EQ(pc.listPC->Captions(), (QStringList{"[..]", "[data]", "[sub]", "notes.txt"}));
}

TEST_F(PaneCommandsTest, DeleteOfALinkedFolderLeavesItsTarget) {
    TempTree outside;
    outside.folder("target");
    outside.file("target/keep.txt", 5);
    ASSERT_TRUE(QFile::link(outside.root() + "target", path("data/link")));
    pc.PCFolderListing(path("data"));
    Select({"[link]", "[sub]"});
    prompt.yesNoAnswers = {true};
    sbSmazat->click();
    // The link itself is removed, and the target it points to is not followed into.
    EXPECT_FALSE(QFileInfo(path("data/link")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("data/sub")));  // its hidden file went too
    EXPECT_TRUE(QFileInfo::exists(outside.root() + "target/keep.txt"));
    EXPECT_TRUE(prompt.errors.isEmpty());
}

TEST_F(PaneCommandsTest, DeleteAsksOnceAndDoesNothingWithoutYesOrOnTheParentRow) {
    pc.PCFolderListing(path("data"));
    Select({"[..]"});
    // With only the parent row selected, delete does nothing and asks nothing.
    Key(Qt::Key_Delete);
    EXPECT_TRUE(prompt.questions.isEmpty());

    Select({"notes.txt"});
    prompt.yesNoAnswers = {false};
    // F8 also deletes. A "no" answer leaves the file in place.
    Key(Qt::Key_F8);
    EXPECT_EQ(prompt.questions.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(path("data/notes.txt")));
}

TEST_F(PaneCommandsTest, DeleteWorksOnTheRowsConfirmedNotOnALaterSelection) {
    pc.PCFolderListing(path("data"));
    Select({"notes.txt"});
    // While the question is up, the list is listed again and another row is
    // selected.
    prompt.hook = [this] {
        // The hook relists the folder and selects another row while the question is up. The delete
        // still removes only notes.txt, so the rows are fixed before asking.
        pc.PCFolderListing(path("data"));
        Select({"[data]"});
    };
    prompt.yesNoAnswers = {true};
    Key(Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(path("data/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("data/[data]")));
}

TEST_F(PaneCommandsTest, FailedFileDeleteIsReportedAndTheRestGoes) {
    tree.file("data/gone.txt", 1);
    pc.PCFolderListing(path("data"));
    Select({"gone.txt", "notes.txt"});
    // The file disappears after it is listed, so deleting it fails with an error naming it, and
    // the other selected file is still deleted.
    ASSERT_TRUE(QFile::remove(path("data/gone.txt")));
    prompt.yesNoAnswers = {true};
    Key(Qt::Key_Delete);
    EXPECT_EQ(prompt.errors, QStringList{"gone.txtL53 "});
    EXPECT_FALSE(QFileInfo::exists(path("data/notes.txt")));
}

TEST_F(PaneCommandsTest, RenameRefusesExistingAndBadNames) {
    pc.PCFolderListing(path("data"));
    // The cases run in order on the same folder. An existing name or a "/" gives one error, an
    // empty answer quietly does nothing, and brackets typed in a name are kept, giving the folder
    // "[sub2]". The last case leaves plans.txt, which is selected at the end.
    const struct {
        const char* row;
        const char* answer;
        const char* renamed;  // the path that exists afterwards
        int errors;
    } cases[] = {
        {"notes.txt", "[data]", "data/notes.txt", 1},
        {"notes.txt", "a/b", "data/notes.txt", 1},
        {"notes.txt", "", "data/notes.txt", 0},
        {"[sub]", "notes.txt", "data/sub", 1},
        {"[sub]", "[sub2]", "data/[sub2]/.hidden", 0},
        {"notes.txt", "plans.txt", "data/plans.txt", 0},
    };
    for (const auto& c : cases) {
        prompt.errors.clear();
        prompt.questions.clear();
        Select({c.row});
        prompt.textAnswers = {QString(c.answer)};
        Key(Qt::Key_F6);
        // Each rename asks one question that includes the row's caption.
        EXPECT_EQ(prompt.questions, QStringList{QStringLiteral("L63 %1: ").arg(c.row)});
        EXPECT_TRUE(QFileInfo::exists(path(c.renamed))) << c.row << " -> " << c.answer;
        EXPECT_EQ(prompt.errors.size(), c.errors) << c.answer;
    }
    // Two rows, or the parent row: no question.
    prompt.questions.clear();
    Select({"plans.txt", "[data]"});
    Key(Qt::Key_F6);
    Select({"[..]"});
    sbPrejmenovat->click();
    EXPECT_TRUE(prompt.questions.isEmpty());
}

TEST_F(PaneCommandsTest, NewFolderCreatesOnlyANewAcceptableName) {
    pc.PCFolderListing(path("data"));
    // Four answers give exactly two errors. Only "fresh" is created, and "../up" makes nothing
    // outside the folder.
    prompt.textAnswers = {QString(), QString("sub"), QString("../up"), QString("fresh")};
    for (int i = 0; i < 4; ++i)
        Key(Qt::Key_F7);
    EXPECT_EQ(prompt.errors, (QStringList{"L89 ", "Neplatné jméno: ../up\nInvalid name: ../up"}));
    EXPECT_FALSE(QFileInfo::exists(path("up")));
    EXPECT_TRUE(QFileInfo(path("data/fresh")).isDir());
    EXPECT_TRUE(pc.listPC->Captions().contains("[fresh]"));
}

TEST_F(PaneCommandsTest, EditStartsTheEditorWithThePathAsOneArgument) {
    // No desktop default: the editor comes from $VISUAL.
    TempTree home;
    // The XDG variables point at an empty temporary folder so no desktop default editor is found,
    // which leaves $VISUAL to choose the editor.
    const QByteArray saved[] = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_DATA_DIRS"),
                                qgetenv("VISUAL"), qgetenv("EDITOR")};
    qputenv("XDG_CONFIG_HOME", home.root().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.root().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", home.root().toLocal8Bit());
    const QString script = home.root() + "editor.sh";
    const QString record = home.root() + "argument";
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes the argument count and the first argument to a side file, then moves
        // it into place. The record file therefore appears complete, and waitUntil never reads
        // half of it.
        file.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out\"\nmv \"$0.out\" " + record.toLocal8Bit() +
                   "\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("VISUAL", script.toLocal8Bit());
    // The name has a space and a ";". The result "1|path", with no x.txt, shows it was passed as
    // one argument and not through a shell.
    tree.file("data/a b;touch x.txt", 1);
    pc.PCFolderListing(path("data"));
    Select({"a b;touch x.txt"});
    Key(Qt::Key_F4);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(record); }, 20000));
    QFile out(record);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()), "1|" + path("data/a b;touch x.txt"));
    EXPECT_FALSE(QFileInfo::exists(path("data/x.txt")));

    // A folder is not edited (the key says why, the button is disabled);
    // with no editor at all the user is told.
    Select({"[sub]"});
    // For a folder the button is disabled, but F4 still answers with an information message.
    EXPECT_FALSE(sbEditovat->isEnabled());
    Key(Qt::Key_F4);
    EXPECT_EQ(prompt.infos, QStringList{"L50 "});
    // With neither VISUAL nor EDITOR set, F4 on a file reports that no editor could be started.
    qunsetenv("VISUAL");
    qunsetenv("EDITOR");
    Select({"notes.txt"});
    Key(Qt::Key_F4);
    EXPECT_EQ(prompt.errors, QStringList{"Nelze spustit textový editor.\nNo text editor could be started."});

    const char* names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "VISUAL", "EDITOR"};
    for (int i = 0; i < 5; ++i) {
        // A variable saved as empty is unset again, not set to an empty value.
        if (saved[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

TEST_F(PaneCommandsTest, NavigationAndOtherCommandsWaitWhileACommandRuns) {
    pc.PCFolderListing(path("data"));
    Select({"notes.txt"});
    bool tried = false;
    prompt.hook = [&] {
        tried = true;
        // Inside the delete question, clicks, going up and F7 are all ignored, and the command
        // buttons are disabled. So the path stays, only the one question was asked, and delete is
        // enabled again afterwards.
        pc.Button1Click();
        pc.GoUp();
        Key(Qt::Key_F7);  // another command
        EXPECT_FALSE(sbSmazat->isEnabled());
        EXPECT_FALSE(pAktualizovat->isEnabled());
    };
    prompt.yesNoAnswers = {false};
    Key(Qt::Key_Delete);
    EXPECT_TRUE(tried);
    EXPECT_EQ(pc.pcPath, path("data/"));
    EXPECT_EQ(prompt.questions, QStringList{"L51 "});
    EXPECT_TRUE(sbSmazat->isEnabled());
}

TEST_F(PaneCommandsTest, CommandStatesFollowTheSelection) {
    pc.PCFolderListing(path("data"));
    // Edit needs one file. Rename needs one row other than the parent. Delete needs any selection
    // without the parent. Load and new folder are always enabled, and copy stays disabled with no
    // phone.
    const struct {
        QStringList rows;
        bool edit, rename, remove;
    } cases[] = {
        {{"[..]"}, false, false, false},
        {{"notes.txt"}, true, true, true},
        {{"[sub]"}, false, true, true},
        {{"[sub]", "notes.txt"}, false, false, true},
    };
    for (const auto& c : cases) {
        Select(c.rows);
        EXPECT_EQ(sbEditovat->isEnabled(), c.edit) << c.rows.join(",").toStdString();
        EXPECT_EQ(sbPrejmenovat->isEnabled(), c.rename) << c.rows.join(",").toStdString();
        EXPECT_EQ(pPrejmenovat->isEnabled(), c.rename);
        EXPECT_EQ(sbSmazat->isEnabled(), c.remove) << c.rows.join(",").toStdString();
        EXPECT_TRUE(sbNacist->isEnabled());
        EXPECT_TRUE(sbAdresar->isEnabled());
        // No phone: nothing to copy to.
        EXPECT_FALSE(sbKopirovat->isEnabled());
    }
}
