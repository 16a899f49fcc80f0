// SPDX-License-Identifier: GPL-3.0-or-later
// The pane commands on the phone side, end to end: the main window with its
// transfer dialogs against the simulated phone at every line setting, the
// questions answered from a script.
#include "common/language_table.h"
#include "explorer/computer_pane.h"
#include "explorer/explorer_tab.h"
#include "explorer/pane_commands.h"
#include "explorer/pane_focus.h"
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

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

constexpr int Generous = 60000;

// Creates the parent folders first, so a nested path such as "tree/sub/deep/c.txt" can be written
// in one call. The ASSERT_TRUE returns only from this helper, so a failed open records a fatal
// failure but the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Gives the text "<missing>" when the file cannot be opened, so the checks treat a missing file as
// one more byte value; a file that really held those bytes would look the same.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below `root` with its bytes, by relative path.
QMap<QString, QByteArray> Tree(const QString& root) {
    // Keyed by path relative to `root`, so two trees under different roots compare equal when they
    // hold the same files with the same bytes; folders alone add no key.
    QMap<QString, QByteArray> files;
    // QDir::Hidden makes dot files count, so a temporary file left behind by a transfer shows up
    // as an extra entry in a comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), ReadFile(path));
    }
    return files;
}

// Each test runs once per LineSetting. The simulated phone serves `phoneRoot`, the computer pane
// shows `computer`, and `prompt` answers the window's questions from its queues. Tests write their
// files first and then call Start, because Start lists both panes.
class PaneCopyTest : public IsolatedSettings, public testing::WithParamInterface<LineSetting> {
protected:
    // Creates the "mmc" and "user" folders before any test writes files, so both exist when the
    // simulator starts on this root.
    void SetUp() override {
        IsolatedSettings::SetUp();
        ASSERT_TRUE(phoneRoot.isValid() && computer.isValid());
        QDir().mkpath(phoneRoot.path() + "/mmc");
        QDir().mkpath(phoneRoot.path() + "/user");
    }

    // The simulator takes its speed and echo from the test parameter, while the window is given
    // 115200 and English. After the port opens, the phone pane lists "mmc" and waits until that
    // session ends, so every test begins idle in mmc with the computer pane at the temporary
    // folder's root.
    void Start() {
        phonesim::SimulatorOptions options;
        options.root = phoneRoot.path();
        options.baud = GetParam().baud;
        options.echoOff = GetParam().echoOff;
        options.installerLine = false;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
        StartOptions start;
        start.port = phone.mainDevice();
        start.speed = 115200;
        start.lang = QStringLiteral("EN");
        form = std::make_unique<TForm3>(start);
        form->show();
        form->port.Open();
        OpenPhoneFolder({"mmc"});
        form->pcPane->PCFolderListing(computer.path());
    }

    // Maps a pane-relative path to the real file on disk, so the checks read the phone's files
    // directly, not through the line.
    QString OnPhone(const QString& path) const { return phoneRoot.path() + "/" + path; }
    QString OnComputer(const QString& path) const { return computer.path() + "/" + path; }

    // Counts the listings already shown so the wait ends only on a new one, and also waits for
    // opStep 0, meaning the session is over. On timeout the prompt's collected errors are printed.
    void OpenPhoneFolder(const QStringList& path) {
        const int before = form->moPane->ListingsShown();
        form->moPane->ListFolder(path);
        ASSERT_TRUE(waitUntil([&] { return form->moPane->ListingsShown() > before && form->link.opStep == 0; },
                              Generous))
            << prompt.errors.join('\n').toStdString();
    }

    // Only top-level rows are looked at; folder rows carry brackets, as in "[tree]". `kind`, when
    // given, keeps only rows of that RowKind, so a caption shared by two kinds of row can be
    // narrowed to one.
    static void Select(PaneList* list, const QStringList& captions, std::optional<RowKind> kind = std::nullopt) {
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (captions.contains(item->text(0)) && (!kind || PaneList::RowOf(item).kind == *kind))
                item->setSelected(true);
        }
    }

    // Ctrl+T in a list: the copy to the other side.
    void CopyFrom(PaneList* list) {
        // Activating the side first makes the command act on the intended pane; any list other
        // than listPC counts as the phone side.
        form->paneFocus->Activate(list == form->listPC ? PaneFocus::Side::Computer : PaneFocus::Side::Phone);
        QTest::keyClick(list, Qt::Key_T, Qt::ControlModifier);
    }

    // A question counts as an overwrite question when it ends with the overwrite text; the check
    // on ".secret" shows the file name comes first.
    QStringList OverwriteQuestions() const {
        QStringList asked;
        for (const QString& q : prompt.questions)
            if (q.endsWith(LanguageText(LangLine::AlreadyExistsOverwrite)))
                asked << q;
        return asked;
    }

    // Members are destroyed in reverse order: the window first, then the simulator, then both
    // temporary folders, then the prompt.
    ScriptedPrompt prompt;
    QTemporaryDir phoneRoot;
    QTemporaryDir computer;
    phonesim::PhoneSimulator phone;
    std::unique_ptr<TForm3> form;
};

// One round of the overwrite test: one answer given to every overwrite question, and how many such
// questions each direction must ask.
struct OverwriteCase {
    ChoiceAnswer answer;
    // Down, only b.txt and c.txt exist on the computer, so "Yes" is asked twice. Up, all three
    // exist on the phone, so it is asked three times. Each of the "...ToAll" answers and Cancel
    // ends the asking after the first question.
    int questionsDown, questionsUp;
    // Which content each file has afterwards: 'n' the newer side's, 'o' the
    // old one, '-' missing.
    const char* computerAfterDown;  // a, b, c
    const char* phoneAfterUp;       // a, b, c
};

}  // namespace

// Each round rebuilds both trees, copies the phone's tree down with one answer for every conflict,
// then copies changed files back up with the same answer.
TEST_P(PaneCopyTest, FolderTreeBothWaysWithEachOverwriteAnswer) {
    // For example, No: down gives "noo", because a.txt had no conflict and arrives while b and c
    // keep "old". Up gives "ooo", because the phone keeps every file. With Cancel, a.txt is
    // missing as well, so the command stops before a.txt is written.
    const OverwriteCase cases[] = {
        {ChoiceAnswer::Yes, 2, 3, "nnn", "nnn"},     {ChoiceAnswer::YesToAll, 1, 1, "nnn", "nnn"},
        {ChoiceAnswer::No, 2, 3, "noo", "ooo"},      {ChoiceAnswer::NoToAll, 1, 1, "noo", "ooo"},
        {ChoiceAnswer::Cancel, 1, 1, "-oo", "ooo"},
    };
    const QStringList files = {"tree/a.txt", "tree/sub/b.txt", "tree/sub/deep/c.txt"};
    for (const OverwriteCase& c : cases) {
        // Labels each failure with the answer's numeric value, so it is clear which round failed.
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Both trees are removed first, so files written in one round cannot satisfy the checks of
        // the next.
        QDir(OnPhone("mmc/tree")).removeRecursively();
        QDir(OnComputer("tree")).removeRecursively();
        for (const QString& f : files)
            WriteFile(OnPhone("mmc/" + f), "phone " + f.toUtf8() + QByteArray(5000, 'p'));
        WriteFile(OnComputer("tree/sub/b.txt"), "old b");
        WriteFile(OnComputer("tree/sub/deep/c.txt"), "old c");
        // The window is started once; later rounds only relist mmc, so the phone pane shows the
        // rewritten tree.
        if (!form)
            Start();
        else
            OpenPhoneFolder({"mmc"});
        // Relists the computer folder, so its pane shows the recreated "tree" and not the previous
        // round's rows.
        form->pcPane->PCFolderListing(computer.path());

        // Phone to computer.
        prompt.questions.clear();
        // One yes confirms the copy, and three choice answers cover the largest number of
        // overwrite questions in either direction.
        prompt.yesNoAnswers = {true};
        prompt.choiceAnswers = {c.answer, c.answer, c.answer};
        Select(form->ListMO, {"[tree]"});
        CopyFrom(form->ListMO);
        // The checks follow the key press without any wait, so the whole copy must have finished
        // by the time CopyFrom returns.
        ASSERT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();
        EXPECT_EQ(OverwriteQuestions().size(), c.questionsDown);
        // 'n' compares with the phone's file, 'o' needs the old "old" prefix, and any other letter
        // needs the file to be absent.
        for (int i = 0; i < 3; ++i) {
            const QByteArray bytes = ReadFile(OnComputer(files[i]));
            const char expected = c.computerAfterDown[i];
            if (expected == 'n')
                EXPECT_EQ(bytes, ReadFile(OnPhone("mmc/" + files[i]))) << files[i].toStdString();
            else if (expected == 'o')
                EXPECT_TRUE(bytes.startsWith("old")) << files[i].toStdString();
            else
                EXPECT_EQ(bytes, "<missing>") << files[i].toStdString();
        }
        // Both panes are back where the command started.
        EXPECT_EQ(form->link.moPath.components(), QStringList{"mmc"});
        // The phone path bar uses backslashes and ends with one.
        EXPECT_EQ(form->sMOCesta->text(), "mmc\\");
        EXPECT_EQ(form->pcPane->pcPath, computer.path() + "/");

        // Computer to phone, over the phone's tree, with changed files.
        WriteFile(OnComputer("tree/a.txt"), "new a");
        WriteFile(OnComputer("tree/sub/b.txt"), "new b");
        WriteFile(OnComputer("tree/sub/deep/c.txt"), "new c");
        const QMap<QString, QByteArray> phoneBefore = Tree(OnPhone("mmc"));
        prompt.questions.clear();
        prompt.yesNoAnswers = {true};
        prompt.choiceAnswers = {c.answer, c.answer, c.answer};
        Select(form->listPC, {"[tree]"});
        CopyFrom(form->listPC);
        ASSERT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();
        EXPECT_EQ(OverwriteQuestions().size(), c.questionsUp);
        for (int i = 0; i < 3; ++i) {
            const QByteArray bytes = ReadFile(OnPhone("mmc/" + files[i]));
            if (c.phoneAfterUp[i] == 'n')
                EXPECT_EQ(bytes, ReadFile(OnComputer(files[i]))) << files[i].toStdString();
            else
                EXPECT_EQ(bytes, phoneBefore.value(files[i])) << files[i].toStdString();
        }
        // Only the Yes answers make the two trees match in full. Comparing Tree maps also catches
        // extra files on either side.
        if (c.answer == ChoiceAnswer::Yes || c.answer == ChoiceAnswer::YesToAll) {
            EXPECT_EQ(Tree(OnPhone("mmc/tree")), Tree(OnComputer("tree")));
        }
        // No temporary file and nothing in the parent folder.
        EXPECT_EQ(QDir(OnPhone("mmc")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"tree"});
        // Checks that the upload left the phone pane in mmc and the computer pane at its root.
        EXPECT_EQ(form->link.moPath.components(), QStringList{"mmc"});
        EXPECT_EQ(form->pcPane->pcPath, computer.path() + "/");
        // `busy` must be released, or later commands on these panes would be held back.
        EXPECT_FALSE(form->paneCommands->busy.active());
    }
}

// Covers the "[..]" row in a selection, a hidden file on each side, rename and new folder against
// names that differ only in case, and delete.
TEST_P(PaneCopyTest, ParentRowHiddenFilesRenameNewFolderAndDelete) {
    WriteFile(OnPhone("mmc/.secret"), "phone secret");
    WriteFile(OnPhone("mmc/x.txt"), "x");
    WriteFile(OnPhone("mmc/y.txt"), "y");
    // The dot file is not listed on the computer side, yet the copy still finds it and asks before
    // replacing it.
    WriteFile(OnComputer(".secret"), "computer secret");  // hidden: not in the list
    WriteFile(OnComputer("up.txt"), "up");
    WriteFile(OnComputer("other.txt"), "other");
    Start();

    // "[..]" and a file: only the file; the hidden computer file is asked
    // about.
    prompt.yesNoAnswers = {true};
    prompt.choiceAnswers = {ChoiceAnswer::No};
    // The "[..]" row is skipped and only ".secret" is copied. The No answer keeps the computer's
    // copy, and x.txt stays missing because it was never selected.
    Select(form->ListMO, {"[..]", ".secret"});
    CopyFrom(form->ListMO);
    EXPECT_EQ(OverwriteQuestions(), QStringList{".secret" + LanguageText(LangLine::AlreadyExistsOverwrite)});
    EXPECT_EQ(ReadFile(OnComputer(".secret")), "computer secret");
    EXPECT_EQ(ReadFile(OnComputer("x.txt")), "<missing>");

    prompt.yesNoAnswers = {true};
    // The same check in the other direction: the new file must also show up in the phone list.
    Select(form->listPC, {"[..]", "up.txt"});
    CopyFrom(form->listPC);
    EXPECT_EQ(ReadFile(OnPhone("mmc/up.txt")), "up");
    EXPECT_EQ(ReadFile(OnPhone("mmc/other.txt")), "<missing>");
    EXPECT_TRUE(form->ListMO->Captions().contains("up.txt"));

    // Rename: never onto an existing name, whatever its case.
    form->paneFocus->Activate(PaneFocus::Side::Phone);
    // The first F6 tries "Y.TXT", which is refused because "y.txt" exists. The second renames
    // x.txt to z.txt, so x.txt's content ends up in z.txt.
    prompt.textAnswers = {QString("Y.TXT"), QString("z.txt")};
    for (int i = 0; i < 2; ++i) {
        Select(form->ListMO, {"x.txt"});
        QTest::keyClick(form->ListMO, Qt::Key_F6);
    }
    EXPECT_EQ(prompt.errors, QStringList{"Y.TXT již existuje.\nY.TXT already exists."});
    EXPECT_EQ(ReadFile(OnPhone("mmc/y.txt")), "y");
    EXPECT_EQ(ReadFile(OnPhone("mmc/z.txt")), "x");
    EXPECT_FALSE(QFileInfo::exists(OnPhone("mmc/x.txt")));

    // New folder: the pane goes into it; an existing name is refused.
    prompt.errors.clear();
    // F7 acts on the active phone pane set just above.
    prompt.textAnswers = {QString("dir")};
    QTest::keyClick(form->ListMO, Qt::Key_F7);
    EXPECT_TRUE(QFileInfo(OnPhone("mmc/dir")).isDir());
    EXPECT_EQ(form->link.moPath.components(), (QStringList{"mmc", "dir"}));
    // The pane moved into "dir", so it goes back to mmc before trying a name that differs only in
    // case.
    OpenPhoneFolder({"mmc"});
    prompt.textAnswers = {QString("DIR")};
    form->paneFocus->Activate(PaneFocus::Side::Phone);
    QTest::keyClick(form->ListMO, Qt::Key_F7);
    EXPECT_EQ(prompt.errors, QStringList{"DIR již existuje.\nDIR already exists."});

    // Delete: each entry of the confirmed selection, checked afterwards.
    prompt.errors.clear();
    // One yes confirms deleting both the folder and the file.
    prompt.yesNoAnswers = {true};
    Select(form->ListMO, {"[dir]", "z.txt"});
    QTest::keyClick(form->ListMO, Qt::Key_Delete);
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(OnPhone("mmc/dir")));
    EXPECT_FALSE(QFileInfo::exists(OnPhone("mmc/z.txt")));
    // The refreshed list is sorted with "[..]" first. The phone pane lists the dot file, unlike
    // the computer pane.
    EXPECT_EQ(form->ListMO->Captions(), (QStringList{"[..]", ".secret", "up.txt", "y.txt"}));
}

// A broken download must leave the computer's old file as it was, leave no partial or temporary
// file next to it, restore both panes' paths and release `busy`.
TEST_P(PaneCopyTest, BrokenCopiesLeaveBothSidesAsTheyWere) {
    // 20000 bytes, so the drop after 6000 comes in the middle of this file's download.
    WriteFile(OnPhone("mmc/tree/sub/b.txt"), QByteArray(20000, 'b'));
    WriteFile(OnComputer("tree/sub/b.txt"), "old b");
    Start();

    // The line dies in the middle of the download that would replace b.txt.
    phone.faults().dropAfter(6000, true);
    prompt.yesNoAnswers = {true};
    prompt.choiceAnswers = {ChoiceAnswer::Yes};
    Select(form->ListMO, {"[tree]"});
    CopyFrom(form->ListMO);
    EXPECT_FALSE(prompt.errors.isEmpty());
    EXPECT_EQ(ReadFile(OnComputer("tree/sub/b.txt")), "old b");
    EXPECT_EQ(QDir(OnComputer("tree/sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"b.txt"});
    EXPECT_EQ(form->sMOCesta->text(), "mmc\\");
    EXPECT_EQ(form->link.moPath.components(), QStringList{"mmc"});
    EXPECT_EQ(form->pcPane->pcPath, computer.path() + "/");
    EXPECT_EQ(form->sPCCesta->text(), computer.path() + "/");
    EXPECT_FALSE(form->paneCommands->busy.active());
}

// The upload creates "up" on the phone, and its reply is lost. The file must not end up in mmc
// itself.
TEST_P(PaneCopyTest, LostReplyInAFolderUploadPutsNothingInTheParentFolder) {
    WriteFile(OnPhone("mmc/keep.txt"), "keep");
    WriteFile(OnComputer("up/one.txt"), QByteArray(20000, '1'));
    Start();
    // Only files are recorded, so an empty "up" folder left behind does not count in the
    // comparison below.
    const QMap<QString, QByteArray> phoneBefore = Tree(OnPhone("mmc"));
    // The reply to the SETPATH that creates "up" does not come.
    phone.faults().loseReply(6);
    prompt.errors.clear();
    prompt.yesNoAnswers = {true};
    Select(form->listPC, {"[up]"});
    CopyFrom(form->listPC);
    EXPECT_FALSE(prompt.errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(OnPhone("mmc/one.txt")));
    QMap<QString, QByteArray> phoneAfter = Tree(OnPhone("mmc"));
    // Only up/one.txt may differ; every other file under mmc must match the snapshot.
    phoneAfter.remove("up/one.txt");  // complete or not there at all
    EXPECT_EQ(phoneAfter, phoneBefore);
    EXPECT_EQ(form->link.moPath.components(), QStringList{"mmc"});
    EXPECT_EQ(form->sMOCesta->text(), "mmc\\");
    EXPECT_EQ(form->pcPane->pcPath, computer.path() + "/");
}

// Every key, and every context menu entry that has one, is run on a fixed row. The command counts
// as reached when its first question, message or effect appears.
TEST_P(PaneCopyTest, EveryKeyAndMenuEntryReachesItsCommand) {
    WriteFile(OnPhone("mmc/sub/p.txt"), "p");
    WriteFile(OnPhone("mmc/f.txt"), "f");
    WriteFile(OnComputer("dir/inner.txt"), "i");
    WriteFile(OnComputer("c.txt"), "c");
    Start();
    const QString pcRoot = computer.path() + "/";
    PaneList* pc = form->listPC;
    PaneList* mo = form->ListMO;
    // What each command shows first: its question, or its effect.
    const auto ask = [](LangLine line) { return LanguageText(line); };
    const struct {
        PaneList* list;
        int key;
        Qt::KeyboardModifiers modifiers;
        QAction* entry;  // the context menu entry that runs the same, if any
        const char* row;
        // Captures by reference and is polled by waitUntil, so it always reads the prompt and
        // panes as they are at that moment.
        std::function<bool()> reached;
    } cases[] = {
        {pc, Qt::Key_T, Qt::ControlModifier, form->explorerPage->pKopirovat, "c.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::AskCopy); }},
        {pc, Qt::Key_F6, Qt::NoModifier, form->explorerPage->pPrejmenovat, "c.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::NewNameFor) + "c.txt: "; }},
        {pc, Qt::Key_F7, Qt::NoModifier, form->explorerPage->pNovyadresar, "c.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::NewFolderName); }},
        {pc, Qt::Key_F8, Qt::NoModifier, form->explorerPage->pSmazat, "c.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::AskDelete); }},
        {pc, Qt::Key_Delete, Qt::NoModifier, nullptr, "c.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::AskDelete); }},
        {pc, Qt::Key_F4, Qt::NoModifier, nullptr, "[dir]",
         [&] { return prompt.infos.value(0) == ask(LangLine::FolderNotEditable); }},
        {pc, Qt::Key_F5, Qt::NoModifier, form->explorerPage->pAktualizovat, "c.txt",
         [&] { return pc->Captions().contains("new.txt"); }},
        {pc, Qt::Key_Return, Qt::NoModifier, nullptr, "[dir]", [&] { return form->pcPane->pcPath == pcRoot + "dir/"; }},
        {pc, Qt::Key_Backspace, Qt::NoModifier, nullptr, "c.txt",
         [&] { return form->pcPane->pcPath == QFileInfo(computer.path()).path() + "/"; }},
        {pc, Qt::Key_Right, Qt::NoModifier, nullptr, "c.txt",
         [&] { return form->paneFocus->Active() == PaneFocus::Side::Phone; }},
        {pc, Qt::Key_Tab, Qt::NoModifier, nullptr, "c.txt",
         [&] { return form->paneFocus->Active() == PaneFocus::Side::Phone; }},
        {mo, Qt::Key_T, Qt::ControlModifier, form->explorerPage->pKopirovat, "f.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::AskCopy); }},
        {mo, Qt::Key_F6, Qt::NoModifier, form->explorerPage->pPrejmenovat, "f.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::NewNameFor) + "f.txt: "; }},
        {mo, Qt::Key_F7, Qt::NoModifier, form->explorerPage->pNovyadresar, "f.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::NewFolderName); }},
        {mo, Qt::Key_F8, Qt::NoModifier, form->explorerPage->pSmazat, "f.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::AskDeleteInPhone); }},
        {mo, Qt::Key_Delete, Qt::NoModifier, nullptr, "f.txt",
         [&] { return prompt.questions.value(0) == ask(LangLine::AskDeleteInPhone); }},
        {mo, Qt::Key_F5, Qt::NoModifier, form->explorerPage->pAktualizovat, "f.txt",
         [&] { return mo->Captions().contains("new.txt"); }},
        {mo, Qt::Key_Return, Qt::NoModifier, nullptr, "[sub]", [&] { return form->link.moPath.size() == 2; }},
        {mo, Qt::Key_Left, Qt::NoModifier, nullptr, "f.txt",
         [&] { return form->paneFocus->Active() == PaneFocus::Side::Computer; }},
        {mo, Qt::Key_Tab, Qt::NoModifier, nullptr, "f.txt",
         [&] { return form->paneFocus->Active() == PaneFocus::Side::Computer; }},
    };
    // Each case runs by key, then by menu when `entry` is set, so both routes must lead to the
    // same first effect.
    for (const auto& c : cases) {
        for (const bool byMenu : {false, true}) {
            if (byMenu && !c.entry)
                continue;
            SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString() + (byMenu ? " menu" : " key") +
                         (c.list == pc ? " computer" : " phone"));
            // new.txt is written only after both listings, so the F5 cases are reached only when
            // the command really lists the folder again.
            QFile::remove(OnComputer("new.txt"));
            QFile::remove(OnPhone("mmc/new.txt"));
            form->pcPane->PCFolderListing(computer.path());
            OpenPhoneFolder({"mmc"});
            WriteFile(OnComputer("new.txt"), "n");
            WriteFile(OnPhone("mmc/new.txt"), "n");
            // Clearing both queues makes `value(0)` the first question or message of this command
            // only.
            prompt.questions.clear();
            prompt.infos.clear();
            form->paneFocus->Activate(c.list == pc ? PaneFocus::Side::Computer : PaneFocus::Side::Phone);
            Select(c.list, {c.row});
            if (byMenu)
                c.entry->trigger();
            else
                QTest::keyClick(c.list, Qt::Key(c.key), c.modifiers);
            // EXPECT, not ASSERT, so a case that was not reached still waits below for the session
            // to end before the next case begins.
            EXPECT_TRUE(waitUntil(c.reached, 20000));
            ASSERT_TRUE(waitUntil([&] { return form->link.opStep == 0; }, Generous));
        }
    }
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();
}

// Closing the window while a copy waits on a question must let the current file finish, start no
// further entry, and hide the window only after that.
TEST_P(PaneCopyTest, ClosingDuringACopyStopsItBeforeTheNextEntry) {
    WriteFile(OnPhone("mmc/tree/sub/b.txt"), "phone b");
    WriteFile(OnPhone("mmc/tree/a.txt"), "phone a");
    WriteFile(OnComputer("tree/sub/b.txt"), "old b");
    Start();
    // The hook runs at the first choice question only, the b.txt conflict; std::exchange clears it
    // before calling, so a nested question cannot run it again.
    struct ClosingPrompt : ScriptedPrompt {
        std::function<void()> hook;
        ChoiceAnswer askChoice(const QString& question) override {
            if (hook)
                std::exchange(hook, nullptr)();
            return ScriptedPrompt::askChoice(question);
        }
    } closing;  // replaces the fixture's prompt while it lives
    // Read right after close(): the window must still be shown while the copy is under way.
    bool stillShown = false;
    closing.hook = [&] {
        form->close();
        stillShown = form->isVisible();
        // Navigation and other commands wait too.
        form->moPane->Button3Click();
        form->pcPane->GoUp();
        form->paneFocus->Activate(PaneFocus::Side::Phone);
        QTest::keyClick(form->ListMO, Qt::Key_F5);
    };
    closing.yesNoAnswers = {true};
    closing.choiceAnswers = {ChoiceAnswer::Yes};
    Select(form->ListMO, {"[tree]"});
    CopyFrom(form->ListMO);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(ReadFile(OnComputer("tree/sub/b.txt")), "phone b");  // the entry under way is finished
    EXPECT_EQ(ReadFile(OnComputer("tree/a.txt")), "<missing>");    // the next one is not begun
    EXPECT_EQ(form->link.moPath.components(), QStringList{"mmc"});
    EXPECT_TRUE(waitUntil([&] { return !form->isVisible(); }, Generous));
    EXPECT_TRUE(closing.errors.isEmpty()) << closing.errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, PaneCopyTest, testing::ValuesIn(LineSettings), LineSettingName);
