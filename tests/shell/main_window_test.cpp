// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/address_book_tab.h"
#include "settings/settings_store.h"
#include "shell/lib/set_form.h"
#include "common/language_file.h"
#include "support/hostile_files.h"
#include "addressbook/labeled_edit.h"
#include "common/language_table.h"
#include "explorer/computer_pane.h"
#include "explorer/elided_label.h"
#include "explorer/explorer_tab.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "settings_fixture.h"
#include "shell/lib/main_window.h"
#include "sms/windows/sms_tab.h"
#include "support/pty_pair.h"
#include "support/pty_scripted_peer.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"
#include "support/modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A language file whose line n reads "Ln", with a trailing space on the
// lines used as prefixes.
QString WriteLanguageFile(const QTemporaryDir& dir, const QString& name) {
    QByteArray text;
    for (int n = 1; n <= 155; ++n)
        text += "L" + QByteArray::number(n) + (n == 33 || n == 34 ? " " : "") + "\r\n";
    // The path is returned even when the file cannot be opened. EXPECT_TRUE records the failure
    // without stopping, because ASSERT_* cannot be used in a function that returns a value.
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile closes and flushes when it leaves scope, before the caller reads the path.
    file.write(text);
    return path;
}

// Builds `count` rows named file0.txt, file1.txt and so on, each with size "1" and one fixed date.
// FileRows(0) gives an empty list that other rows can be chained onto.
QList<PaneRow> FileRows(int count) {
    QList<PaneRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("file%1.txt").arg(i), "1", "01.01.2020"});
    return rows;
}

// Gives the shown window the outer size `width` x `height`, frame included.
bool SetOuterSize(TForm3& form, int width, int height) {
    // The frame is the outer size minus the client size. For example, an outer size of 903 x 769
    // around a client of 901 x 739 gives a frame of 2 x 30, so a 901 x 739 outer size needs
    // resize(899, 709).
    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(width - frame.width(), height - frame.height());
    // The resize may land later, so this polls. It returns false if the outer size never reaches
    // the request.
    return waitUntil([&] { return form.frameGeometry().size() == QSize(width, height); });
}

// Each test gets its own ScriptedPrompt. Tests read its errors list to see which messages were
// reported.
class MainWindow : public IsolatedSettings {
protected:
    ScriptedPrompt prompt;
};

}  // namespace

TEST_F(MainWindow, LayoutAtDesignSize) {
    TForm3 form;
    form.show();
    // At this outer size each pane is 440 wide, with a 2-pixel gap, so the phone pane starts at
    // 442.
    ASSERT_TRUE(SetOuterSize(form, 901, 739));

    EXPECT_EQ(form.Page->TabWidth(), 221);
    EXPECT_EQ(form.Page->tabBar()->tabRect(0).width(), 221);
    EXPECT_EQ(form.listPC->width(), 440);
    EXPECT_EQ(form.ListMO->width(), 440);
    EXPECT_EQ(form.ListMO->x(), 442);
    // The phone list fills the height except for 171 pixels: 739 - 171 = 568.
    EXPECT_EQ(form.ListMO->height(), 739 - 171);
    EXPECT_EQ(form.sMOCesta->x(), 442);
    // Each path bar leaves room for its button. The phone bar gives up 5 more pixels and the
    // computer bar 3, and Button16 sits 2 pixels after the computer bar.
    EXPECT_EQ(form.sMOCesta->width(), 440 - 5 - form.Button17->width());
    EXPECT_EQ(form.sPCCesta->width(), 440 - 3 - form.Button16->width());
    EXPECT_EQ(form.Button16->x(), form.sPCCesta->x() + form.sPCCesta->width() + 2);
    EXPECT_EQ(form.Button1->x(), form.sMOCesta->width() - 2 * form.Button1->width() + 2 + form.Button16->width());
    EXPECT_EQ(form.Button2->x(), form.Button1->x() + form.Button1->width() + 2);
    EXPECT_EQ(form.Button3->x(), 442 + form.sMOCesta->width() - 2 * form.Button1->width() + form.Button17->width());
    EXPECT_EQ(form.Button5->x(), form.Button3->x() + form.Button3->width() + 2);
    EXPECT_EQ(form.Combo2->x(), 442);
    EXPECT_EQ(form.Label2->x(), form.Combo2->x() + form.Combo2->width() + 30);

    // The six command buttons tile a row of 150-pixel cells from x = 0, one pixel under the phone
    // list. Each bevel sits one pixel before the next cell, e.g. i = 2 puts sbNacist at 300 and
    // Bevel7 at 299.
    const QPushButton* commands[] = {form.explorerPage->sbKopirovat, form.explorerPage->sbEditovat, form.explorerPage->sbNacist,
                                     form.explorerPage->sbPrejmenovat, form.explorerPage->sbAdresar, form.explorerPage->sbSmazat};
    const QFrame* bevels[] = {form.explorerPage->Bevel5, form.explorerPage->Bevel7, form.explorerPage->Bevel2, form.explorerPage->Bevel4, form.explorerPage->Bevel6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(commands[i]->geometry(), QRect(i * 150, form.ListMO->y() + form.ListMO->height() + 1, 150,
                                                 commands[i]->height()));
        if (i > 0) {
            EXPECT_EQ(bevels[i - 1]->x(), i * 150 - 1);
        }
    }
    // The calendar is checked for null before use so the test stops cleanly instead of
    // dereferencing it. On its tab it spans the full outer width of 901.
    form.Page->setCurrentIndex(TForm3::CalendarTab);
    ASSERT_NE(form.Calendar, nullptr);
    EXPECT_EQ(form.Calendar->width(), 901);
    form.Page->setCurrentIndex(TForm3::ExplorerTab);

    // An even half: 900 gives panes of 440 as well, a width of 902 of 441.
    ASSERT_TRUE(SetOuterSize(form, 902, 739));
    // With 441-pixel panes the phone pane starts at 441 + 2 = 443.
    EXPECT_EQ(form.ListMO->x(), 443);
    EXPECT_EQ(form.listPC->width(), 441);
    EXPECT_EQ(form.Page->TabWidth(), 222);  // 225.5 rounds to the even 226
}

TEST_F(MainWindow, NameColumnLeavesRoomForAScrollBarOnlyWhenRowsOverflow) {
    TForm3 form;
    form.show();
    ASSERT_TRUE(SetOuterSize(form, 901, 739));
    form.listPC->SetRows(FileRows(3));
    form.FormResize();
    EXPECT_FALSE(form.listPC->HasMoreRowsThanFit());
    // With three rows nothing overflows, and the name column gets 440 - 90 - 130 - 5 = 215.
    EXPECT_EQ(form.listPC->columnWidth(0), 440 - 90 - 130 - 5);

    form.listPC->SetRows(FileRows(400));
    form.FormResize();
    // Once 400 rows overflow, the column shrinks by a further 16 to 199. FormResize is called
    // after each SetRows so the width is worked out again.
    EXPECT_TRUE(form.listPC->HasMoreRowsThanFit());
    EXPECT_EQ(form.listPC->columnWidth(0), 440 - 90 - 130 - 21);

    form.ListMO->SetRows(FileRows(400));
    form.FormResize();
    // The phone pane follows the same rule as the computer pane.
    EXPECT_EQ(form.ListMO->columnWidth(0), 440 - 90 - 130 - 21);
}

TEST_F(MainWindow, InstallEntryOnlyForArchivesAndThemesInTheComputerPane) {
    TForm3 form;
    form.show();
    QApplication::setActiveWindow(&form);
    // The rows are 0 game.jar, 1 game.jad, 2 theme.sdt, 3 GAME.JAR, 4 game.Jad, 5 notes.txt, 6
    // game.jar.bak and 7 a folder.
    form.listPC->SetRows(FileRows(0) << PaneRow{"game.jar", "1", ""} << PaneRow{"game.jad", "1", ""}
                                     << PaneRow{"theme.sdt", "1", ""} << PaneRow{"GAME.JAR", "1", ""}
                                     << PaneRow{"game.Jad", "1", ""} << PaneRow{"notes.txt", "1", ""}
                                     << PaneRow{"game.jar.bak", "1", ""} << PaneRow{"[music.jar]", "  <DIR>", ""});
    // The entry depends on which pane has focus, as the phone-pane case below shows, so the test
    // waits until the computer pane really has it.
    form.listPC->setFocus();
    ASSERT_TRUE(waitUntil([&] { return form.listPC->hasFocus(); }));
    const struct {
        int row;
        bool offered;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, false}, {0, true}};
    for (const auto& c : cases) {
        form.listPC->clearSelection();
        form.listPC->topLevelItem(c.row)->setSelected(true);
        form.Pop1Popup();
        EXPECT_EQ(form.explorerPage->Instalovat->isVisible(), c.offered) << form.listPC->topLevelItem(c.row)->text(0).toStdString();
    }
    // Focus but no selection: the entry keeps its state.
    form.listPC->clearSelection();
    form.Pop1Popup();
    // The state kept here is the one from the last case, row 0, so the entry is visible.
    EXPECT_TRUE(form.explorerPage->Instalovat->isVisible());

    // Over the phone pane the entry is hidden, whatever is selected there.
    form.ListMO->SetRows({{"game.jar", "1", ""}});
    // A disabled widget cannot take focus, so the phone pane is enabled first.
    form.ListMO->setEnabled(true);
    form.ListMO->topLevelItem(0)->setSelected(true);
    form.ListMO->setFocus();
    ASSERT_TRUE(waitUntil([&] { return form.ListMO->hasFocus(); }));
    form.Pop1Popup();
    EXPECT_FALSE(form.explorerPage->Instalovat->isVisible());
}

TEST_F(MainWindow, LanguageFilePutsItsLinesOnTheControls) {
    TForm3 form;
    QTemporaryDir dir;
    // ApplyLanguageFile returns true once the file has been read and applied.
    ASSERT_TRUE(form.ApplyLanguageFile(WriteLanguageFile(dir, "EN.txt")));

    EXPECT_EQ(form.Nastaven1->text(), "L1");
    EXPECT_EQ(form.Pipojit1->text(), "L2");
    EXPECT_EQ(form.Przkumnk1->text(), "L3");
    EXPECT_EQ(form.Ostan1->text(), "L4");
    EXPECT_EQ(form.StatusPanel(0), "L43");
    EXPECT_EQ(form.StatusPanel(1), "L44");
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(form.Page->tabText(tab), QStringLiteral("L%1").arg(29 + tab));
    for (PaneList* list : {form.listPC, form.ListMO}) {
        EXPECT_EQ(list->headerItem()->text(0), "L9");
        EXPECT_EQ(list->headerItem()->text(1), "L10");
        EXPECT_EQ(list->headerItem()->text(2), "L11");
    }
    EXPECT_EQ(form.explorerPage->sbKopirovat->text(), "CTRL + T L24");
    EXPECT_EQ(form.explorerPage->sbEditovat->text(), "F4 L25");
    EXPECT_EQ(form.explorerPage->sbNacist->text(), "F5 L26");
    EXPECT_EQ(form.explorerPage->sbPrejmenovat->text(), "F6 L27");
    EXPECT_EQ(form.explorerPage->sbAdresar->text(), "F7 L28");
    EXPECT_EQ(form.explorerPage->sbSmazat->text(), "F8 L22");
    EXPECT_EQ(form.explorerPage->pKopirovat->text(), "L24");
    EXPECT_EQ(form.explorerPage->pAktualizovat->text(), "L26");
    EXPECT_EQ(form.explorerPage->pPrejmenovat->text(), "L27");
    EXPECT_EQ(form.explorerPage->pNovyadresar->text(), "L28");
    EXPECT_EQ(form.explorerPage->pSmazat->text(), "L22");
    EXPECT_EQ(form.Button16->toolTip(), "L110");
    EXPECT_EQ(form.Button17->toolTip(), "L110");

    const TSmsTab& sms = *form.smsPage;
    EXPECT_EQ(sms.ListSMS->headerItem()->text(0), "#");
    EXPECT_EQ(sms.ListSMS->headerItem()->text(1), "L11");
    EXPECT_EQ(sms.ListSMS->headerItem()->text(2), "L9");
    EXPECT_EQ(sms.ListSMS->headerItem()->text(3), "L12");
    EXPECT_EQ(sms.ListSMS->headerItem()->text(4), "L13");
    EXPECT_EQ(sms.rPrijate->text(), "L15");
    EXPECT_EQ(sms.rOdeslane->text(), "L16");
    EXPECT_EQ(sms.rNeOdeslane->text(), "L17");
    EXPECT_EQ(sms.Radio1->text(), "L85");
    EXPECT_EQ(sms.Radio2->text(), "L86");
    EXPECT_EQ(sms.bNacist->text(), "L18");
    EXPECT_EQ(sms.button10->text(), "L23");
    EXPECT_FALSE(sms.button6->isEnabled());

    const TAddressBookTab& book = *form.addressBook;
    // Several address-book edits share a caption: edits 8 and 19 both read "L1342", and 17 and 28
    // both "L143".
    EXPECT_EQ(book.labeledEdit(1)->EditLabel->text(), "L128");
    EXPECT_EQ(book.labeledEdit(7)->EditLabel->text(), "L134");
    EXPECT_EQ(book.labeledEdit(8)->EditLabel->text(), "L1342");
    EXPECT_EQ(book.labeledEdit(19)->EditLabel->text(), "L1342");
    EXPECT_EQ(book.labeledEdit(17)->EditLabel->text(), "L143");
    EXPECT_EQ(book.labeledEdit(28)->EditLabel->text(), "L143");
    EXPECT_EQ(book.labeledEdit(33)->EditLabel->text(), "L148");
    EXPECT_EQ(book.BitBtn6->text(), "L154");
    // This header is a fixed Czech text, not taken from the file.
    EXPECT_EQ(book.ListView1->headerItem()->text(1), "Příjmení, jméno");

    // The volume selector is rebuilt with the type texts, then desktop and documents.
    const int items = form.Combo1->count();
    // At least three items are needed, because the checks read item 0 and the last two.
    ASSERT_GE(items, 3);
    EXPECT_EQ(form.Combo1->itemText(items - 2), "L42");
    EXPECT_EQ(form.Combo1->itemText(items - 1), "L88");
    EXPECT_TRUE(form.Combo1->itemText(0).startsWith("/  L"));
    // A successful load leaves the phone pane enabled.
    EXPECT_TRUE(form.ListMO->isEnabled());

    // The free-space text keeps the prefixes' spaces.
    form.pcPane->ShowDriveSpace(ComputerPane::KibRounding::Nearest);
    // The figures may contain spaces as digit-group separators, as in "79 943 424", hence [0-9 ]+.
    EXPECT_TRUE(QRegularExpression("^L33 [0-9 ]+ k L34 [0-9 ]+ k$").match(form.Label1->text()).hasMatch())
        << form.Label1->text().toStdString();
}

TEST_F(MainWindow, MissingLanguageFileLeavesCaptionsAndDisablesThePhonePane) {
    TForm3 form;
    QTemporaryDir dir;
    ASSERT_TRUE(form.ApplyLanguageFile(WriteLanguageFile(dir, "EN.txt")));
    // Errors from the first load are cleared, so only the failed load's message is counted.
    prompt.errors.clear();
    const QString before = form.explorerPage->sbKopirovat->text();
    const int volumes = form.Combo1->count();

    EXPECT_FALSE(form.ApplyLanguageFile(dir.filePath("DE.txt")));
    ASSERT_EQ(prompt.errors.size(), 1);
    // The message gives the Czech and English texts joined by a carriage return.
    EXPECT_EQ(prompt.errors[0], "Nebyl nalezen soubor s jazykovou sadou!\rFile with language set was not found!");
    EXPECT_FALSE(form.ListMO->isEnabled());
    // A failed load changes no caption and leaves the volume list at its old length. It only
    // disables the phone pane.
    EXPECT_EQ(form.explorerPage->sbKopirovat->text(), before);
    EXPECT_EQ(form.Nastaven1->text(), "L1");
    EXPECT_EQ(form.Combo1->count(), volumes);

    // A later file that loads enables the phone pane again.
    EXPECT_TRUE(form.ApplyLanguageFile(dir.filePath("EN.txt")));
    EXPECT_TRUE(form.ListMO->isEnabled());
}

TEST_F(MainWindow, LanguageFileTooLargeIsRefusedWithItsOwnMessage) {
    TForm3 form;
    QTemporaryDir dir;
    const QString huge = dir.filePath("DE.txt");
    // The file is 10 * 1024 * 1024 = 10485760 bytes, made sparse so it costs no disk space.
    ASSERT_TRUE(MakeSparseFile(huge, 10 * 1024 * 1024));
    prompt.errors.clear();
    EXPECT_FALSE(form.ApplyLanguageFile(huge));
    ASSERT_EQ(prompt.errors.size(), 1);
    // The fixed bilingual text is followed by a carriage return and then the file's path.
    EXPECT_TRUE(prompt.errors[0].startsWith(
        QStringLiteral("Soubor s jazykovou sadou je příliš velký!\rFile with language set is too large!\r")))
        << prompt.errors[0].toStdString();
    EXPECT_TRUE(prompt.errors[0].contains(huge));
    EXPECT_FALSE(form.ListMO->isEnabled());
}

TEST_F(MainWindow, FreshWindowShowsTheDesignAndTheStartFolder) {
    TForm3 form;
    EXPECT_EQ(form.windowTitle(), "Telvorin Controller");
    EXPECT_EQ(form.Page->count(), 4);
    EXPECT_FALSE(form.Przkumnk1->isVisible());
    EXPECT_FALSE(form.Ostan1->isVisible());
    EXPECT_FALSE(form.Konec->isVisible());
    // On a fresh window the phone-side buttons are disabled, and every address-book button is
    // disabled with an empty list.
    EXPECT_FALSE(form.Button3->isEnabled());
    EXPECT_FALSE(form.Button5->isEnabled());
    for (QPushButton* button : {form.addressBook->BitBtn1, form.addressBook->BitBtn2, form.addressBook->BitBtn3,
                                form.addressBook->BitBtn4, form.addressBook->BitBtn5, form.addressBook->BitBtn6})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(form.addressBook->ListView1->topLevelItemCount(), 0);

    // The start folder is checked only after show.
    form.show();
    // The start folder is the root of the first fixed volume.
    EXPECT_FALSE(form.pcPane->pcPath.isEmpty());
    EXPECT_TRUE(form.pcPane->pcPath.endsWith('/'));
    EXPECT_EQ(form.sPCCesta->text(), form.pcPane->pcPath);
    // The computer path bar starts out active, the phone bar inactive.
    EXPECT_TRUE(form.sPCCesta->IsActive());
    EXPECT_FALSE(form.sMOCesta->IsActive());
    // KonecClick hides the window.
    form.KonecClick();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindow, SmsTabLeavesFileModeOnlyWhileConnected) {
    PtyPair pty;
    PtyScriptedPeer peer(pty.peerFd());
    TForm3 form;
    form.show();

    // This first switch happens with no connection. The later check that exactly "+++" arrived
    // shows it sent nothing.
    form.Page->setCurrentIndex(TForm3::SmsTab);
    form.Page->setCurrentIndex(TForm3::ExplorerTab);

    form.port.Port = pty.programSide();
    form.port.Open();
    ASSERT_TRUE(form.port.Connected());
    // The expectation is set before the tab change that sends the bytes.
    peer.expect("+++");
    form.Page->setCurrentIndex(TForm3::SmsTab);
    ASSERT_TRUE(waitUntil([&] { return peer.scriptDone(); })) << peer.received().toStdString();
    EXPECT_EQ(peer.received(), "+++");
    EXPECT_TRUE(peer.mismatch().isEmpty()) << peer.mismatch().toStdString();

    // Back on the explorer tab a new session lists the phone folder again.
    form.ListMO->SetRows({{"[old]", "  <DIR>", ""}});
    form.Page->setCurrentIndex(TForm3::ExplorerTab);
    // The phone rows are cleared at once, and opStep of 1 or more shows the new session has begun.
    EXPECT_EQ(form.ListMO->topLevelItemCount(), 0);
    EXPECT_GE(form.link.opStep, 1);
    ASSERT_TRUE(waitUntil([&] { return peer.received().startsWith("++++++AT^SQWE=0\r"); }))
        << peer.received().toStdString();

    form.close();
    // Closing the window also closes the port.
    EXPECT_FALSE(form.port.Connected());
}

// Confirming the settings dialog relabels the main window at once and stores
// the choice; closing it without OK changes the language for the run but
// leaves the captions and the store alone.
TEST_F(MainWindow, SettingsDialogRelabelsTheWindowOnlyWhenConfirmed) {
    // The shipped EN and DE files are read so captions can be compared with their real lines.
    const auto english = ReadLanguageFile(LanguageFilePath("EN"));
    const auto german = ReadLanguageFile(LanguageFilePath("DE"));
    ASSERT_TRUE(english && german);
    TForm3 form;
    form.show();
    ASSERT_EQ(form.Page->tabText(0), english->at(28));

    // AnswerModal is armed before Nastaven1Click, which blocks while the dialog is open. Index 0
    // chooses Czech and index 2 German.
    const auto answerDialog = [](int language, bool confirm) {
        AnswerModal([=] {
            auto* dialog = qobject_cast<TSetForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->cbJazyk->setCurrentIndex(language);
            if (confirm)
                dialog->Button1->click();
            else
                dialog->reject();
        });
    };
    answerDialog(0, false);  // "čeština", closed without OK
    form.Nastaven1Click();
    // Without OK the language code still becomes CZ, yet the caption stays English and nothing is
    // stored under "jazyk".
    EXPECT_EQ(form.settings.langCode, "CZ");
    EXPECT_EQ(form.Page->tabText(0), english->at(28));
    EXPECT_FALSE(Store().contains(QString::fromUtf8("jazyk")));

    answerDialog(2, true);  // "deutsch", OK
    form.Nastaven1Click();
    EXPECT_EQ(form.settings.langCode, "DE");
    EXPECT_EQ(form.Page->tabText(0), german->at(28));
    // Entry 0, the first line, goes on the Nastaven1 menu item, as L1 did above.
    EXPECT_EQ(form.Nastaven1->text(), german->at(0));
    EXPECT_EQ(Store().value(QString::fromUtf8("jazyk")).toString(), "DE");
}

TEST_F(MainWindow, SpaceLabelsKeepToTheRoomBeforeTheirButtons) {
    TForm3 form;
    form.show();
    ASSERT_TRUE(SetOuterSize(form, 901, 739));
    // A 250 GB disk and a large memory card, as the Czech window words them.
    const QString pcText = QString::fromUtf8("Volné místo: 79 943 424 k z celkových 264 212 084 k");
    const QString phoneText = QString::fromUtf8("Volné místo: 31 116 288 k z celkových 31 166 976 k");
    form.Label1->setText(pcText);
    form.Label2->setText(phoneText);
    const struct {
        ElidedLabel* label;
        QPushButton* button;
        QString text;
    } labels[] = {{form.Label1, form.Button1, pcText}, {form.Label2, form.Button3, phoneText}};
    for (const auto& l : labels) {
        l.label->repaint();
        // Each label ends at least one pixel before its button, and keeps more than 100 pixels.
        EXPECT_LE(l.label->geometry().right(), l.button->x() - 1);
        EXPECT_GT(l.label->width(), 100);
        const QString shown = l.label->ShownText();
        // The shortened text ends in an ellipsis (U+2026) and fits the label's width. The full
        // text stays in both text() and the tooltip.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(l.label->fontMetrics().horizontalAdvance(shown), l.label->width());
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->toolTip(), l.text);
    }

    // With room enough the whole text shows.
    ASSERT_TRUE(SetOuterSize(form, 1600, 739));
    // At 1600 wide neither label is shortened.
    for (const auto& l : labels)
        EXPECT_EQ(l.label->ShownText(), l.text);
}
