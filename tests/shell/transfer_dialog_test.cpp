// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer dialog TForm6 started from the main window against the
// simulated phone: its caption and labels by mode, the file on the other side,
// the phone pane listed again, and the main port open again afterwards.
#include "common/chyba.h"
#include "common/language_table.h"
#include "explorer/computer_pane.h"
#include "explorer/pane_list.h"
#include "obex/transfer_engine.h"
#include "obex/windows/transfer_dialog.h"
#include "phonesim/lib/phone_simulator.h"
#include "settings_fixture.h"
#include "shell/lib/main_window.h"
#include "shell/lib/phone_operations.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Creates the parent folders first. A failed open fails the test and returns from this helper
// only.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class TransferDialogTest : public IsolatedSettings {
protected:
    // Order matters. The settings store is isolated first. The phone's tree then gets a 10000-byte
    // a.jpg under mmc/Pictures and an empty user folder before the simulator starts. The window
    // opens on the simulator's main line at the same 115200.
    void SetUp() override {
        IsolatedSettings::SetUp();
        ASSERT_TRUE(phoneRoot.isValid() && computer.isValid());
        writeFile(phoneRoot.path() + "/mmc/Pictures/a.jpg", QByteArray(10000, 'a'));
        QDir().mkpath(phoneRoot.path() + "/user");
        phonesim::SimulatorOptions options;
        options.root = phoneRoot.path();
        options.baud = 115200;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();

        StartOptions start;
        start.port = phone.mainDevice();
        start.speed = 115200;
        start.lang = QStringLiteral("EN");
        form = std::make_unique<TForm3>(start);
        form->show();
        // Transfers start from an open main port. Every test checks it is connected again at the
        // end.
        form->port.Open();
        form->pcPane->pcPath = computer.path() + "/";
        // The phone pane is in mmc/Pictures, where a.jpg lives and where uploads land.
        form->link.moPath = QStringList{"mmc", "Pictures"};
        // What the dialog shows while it runs.
        watch.setInterval(5);
        // The watch samples the active modal TForm6 every 5 ms while the transfer dialog runs. It
        // keeps the full history, so tests can check what the dialog showed after it has closed.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<TForm6*>(QApplication::activeModalWidget())) {
                captions << dialog->windowTitle();
                upperLabels << dialog->Label2->text();
                widths << std::make_pair(dialog->width(), dialog->ProgressBar1->width());
            }
        });
        watch.start();
    }

    // The transfer operations of the main window under test.
    PhoneTransfers& transfers() { return form->phoneOperations->transfers; }

    ScriptedPrompt prompt;
    QTemporaryDir phoneRoot;
    QTemporaryDir computer;
    phonesim::PhoneSimulator phone;
    std::unique_ptr<TForm3> form;
    QTimer watch;
    QStringList captions;
    QStringList upperLabels;
    QList<std::pair<int, int>> widths;
};

TEST_F(TransferDialogTest, DownloadShowsItsDialogAndReopensTheMainPort) {
    // Downloads the phone's a.jpg from the phone pane's folder into the computer pane's folder.
    transfers().DownloadToPC({"a.jpg", form->pcPane->pcPath, {}});
    QFile copy(computer.path() + "/a.jpg");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(10000, 'a'));
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.last(), LanguageText(LangLine::DownloadingFromPhone));
    // The phone path is shown with backslashes, after the file label and six spaces.
    EXPECT_EQ(upperLabels.last(), LanguageText(LangLine::FileLabel) + "      mmc\\Pictures\\a.jpg");
    // Widened to the label, the bar 58 pixels narrower than the dialog.
    EXPECT_GE(widths.last().first, 390);
    // For example, a 400-pixel dialog gives a 342-pixel bar.
    EXPECT_EQ(widths.last().second, widths.last().first - 58);
    EXPECT_TRUE(form->port.Connected());
    // The link's pointer to the dialog is cleared once the transfer ends.
    EXPECT_EQ(form->link.transferDialog, nullptr);
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join("|").toStdString();
}

TEST_F(TransferDialogTest, UploadListsThePhoneFolderAgain) {
    writeFile(computer.path() + "/new.txt", "uploaded");
    // Set before each upload in these tests, as for a ready link.
    form->link.linkReady = true;
    form->listPC->clearSelection();  // a single file, not the files of a folder
    transfers().NahratSoubor({"new.txt", form->pcPane->pcPath});
    // Any sample may match: the finishing caption need not be the last one seen.
    EXPECT_TRUE(captions.contains(LanguageText(LangLine::FinishingTransfer)))
        << captions.join("|").toStdString();  // finishing
    // The phone pane was listed again, so the new file now shows in it.
    EXPECT_TRUE(form->ListMO->Captions().contains("new.txt")) << form->ListMO->Captions().join(",").toStdString();
    // The memory label shows the figures read after the upload.
    EXPECT_TRUE(form->Label2->text().startsWith(LanguageText(LangLine::FreeSpace)))
        << form->Label2->text().toStdString();
    QFile onPhone(phoneRoot.path() + "/mmc/Pictures/new.txt");
    ASSERT_TRUE(onPhone.open(QIODevice::ReadOnly));
    EXPECT_EQ(onPhone.readAll(), "uploaded");
    EXPECT_TRUE(form->port.Connected());
}

// A computer file named like a folder's caption was once taken for a folder
// (whose files list the phone pane only after the last), so the phone pane
// was not listed again after its upload.
TEST_F(TransferDialogTest, UploadOfAFileNamedLikeAFolderListsThePhoneFolderAgain) {
    writeFile(computer.path() + "/[notes]", "a file, not a folder");
    // Lists the computer folder again, so "[notes]" appears as a row.
    form->pcPane->PCFolderListing(computer.path() + "/");
    form->listPC->clearSelection();
    // Selects only the File row named "[notes]", so exactly one file is selected.
    for (int i = 0; i < form->listPC->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = form->listPC->topLevelItem(i);
        const PaneRow row = PaneList::RowOf(item);
        if (row.kind == RowKind::File && row.entryName() == "[notes]")
            item->setSelected(true);
    }
    ASSERT_EQ(form->listPC->SelectedRows().size(), 1);
    // The phone pane must not show the name before the upload, or the later check would prove
    // nothing.
    ASSERT_FALSE(form->ListMO->Captions().contains("[notes]"));
    form->link.linkReady = true;
    transfers().NahratSoubor({"[notes]", computer.path() + "/"});
    EXPECT_TRUE(form->ListMO->Captions().contains("[notes]")) << form->ListMO->Captions().join(",").toStdString();
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join("|").toStdString();
}

TEST_F(TransferDialogTest, ClosingTheDialogCancelsAndLeavesNothingOnThePhone) {
    // 60000 bytes, so the transfer lasts long enough to be interrupted.
    writeFile(computer.path() + "/big.bin", QByteArray(60000, 'b'));
    form->link.linkReady = true;
    QTimer closer;
    closer.setInterval(20);
    // Every 20 ms the closer closes the dialog once progress is above zero, which is partway
    // through the upload.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<TForm6*>(QApplication::activeModalWidget()))
            if (dialog->ProgressBar1->value() > 0)
                dialog->close();
    });
    closer.start();
    // `failed` becomes true only for a Chyba whose message starts with the cancel text. Any other
    // Chyba leaves it false.
    bool failed = false;
    try {
        transfers().NahratSoubor({"big.bin", form->pcPane->pcPath});
    } catch (const Chyba& failure) {
        failed = failure.message().startsWith(LanguageText(LangLine::TransferCancelled));
    }
    EXPECT_TRUE(failed);
    // Hidden files are listed too, so a leftover partial upload would also show. Only the original
    // a.jpg may remain.
    EXPECT_EQ(QDir(phoneRoot.path() + "/mmc/Pictures").entryList(QDir::Files | QDir::Hidden),
              QStringList({"a.jpg"}));
    // The main port is open again even after a cancelled upload.
    EXPECT_TRUE(form->port.Connected());
}

}  // namespace
