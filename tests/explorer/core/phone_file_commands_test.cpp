// SPDX-License-Identifier: GPL-3.0-or-later
// The phone-side commands without any widget or line: a phone kept in
// memory stands in for the link, the questions are answered from a script.
#include "common/language_table.h"
#include "explorer/core/phone_command_host.h"
#include "explorer/core/phone_file_commands.h"
#include "explorer/core/phone_folder_model.h"
#include "explorer/temp_tree.h"
#include "support/scripted_prompt.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A phone file system in memory; every transfer is one entry in `log`.
class MemoryPhone : public PhoneCommandHost {
public:
    // The model is held by reference, so each listing here goes into the same model the commands
    // read.
    explicit MemoryPhone(PhoneFolderModel& model) : model(model) {}

    // files and folders are keyed by slash-joined paths from the phone's top, and path holds the
    // current folder's parts.
    QMap<QString, QByteArray> files;  // "mmc/tree/a.txt"
    QSet<QString> folders;            // "mmc/tree"
    QStringList path;
    QStringList log;

    bool Connected() const override { return true; }
    bool CancelRequested() const override { return false; }
    QStringList PhonePath() const override { return path; }
    // Listing sets the current path and fills the model with the rows built by RowsOf.
    void ListPhoneFolder(const QStringList& folder) override {
        path = folder;
        model.SetListing(folder, RowsOf(folder.join('/')));
    }
    // Entering relists the model; leaving only pops the last part, and ShowPhonePath only sets the
    // path, so neither of those two touches the model.
    void EnterPhoneFolder(const QString& name) override { ListPhoneFolder(path + QStringList{name}); }
    void LeavePhoneFolder() override { path.removeLast(); }
    void ShowPhonePath(const QStringList& folder) override { path = folder; }
    void ShowComputerFolder(const QString&) override {}
    // The file is read from localFolder + name, so the folder must end with a slash; it is stored
    // under the current phone folder.
    void Upload(const QString& localFolder, const QString& name) override {
        QFile file(localFolder + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << (localFolder + name).toStdString();
        files[Here(name)] = file.readAll();
        log << "upload " + Here(name);
    }
    // A phone file that does not exist is written out as empty bytes.
    void Download(const QString& name, const QString& localFolder) override {
        QFile file(localFolder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(files.value(Here(name)));
        log << "download " + Here(name);
    }
    // Delete and Rename are only logged; the stored files do not change.
    void Delete(const QString& name) override { log << "delete " + Here(name); }
    void Rename(const QString& oldName, const QString&) override { log << "rename " + Here(oldName); }
    // A new folder also becomes the current path, without a listing.
    void CreateFolder(const QString& name) override {
        folders << Here(name);
        log << "folder " + Here(name);
        path << name;
    }

private:
    // Joins the current path and the name with '/', as used for both keys and log lines.
    QString Here(const QString& name) const { return (path + QStringList{name}).join('/'); }
    // There is a parent row everywhere except at the top, then the folders and files whose parent
    // part equals the folder. A file's size text is its byte count.
    QList<PaneRow> RowsOf(const QString& folder) const {
        QList<PaneRow> rows;
        if (!folder.isEmpty())
            rows << PaneRow{ParentCaption, {}, {}, RowKind::Parent};
        for (const QString& f : folders)
            if (f.section('/', 0, -2) == folder)
                rows << PaneRow{FolderCaption(f.section('/', -1)), DirSizeText, {}, RowKind::Folder};
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it.key().section('/', 0, -2) == folder)
                rows << PaneRow{it.key().section('/', -1), QString::number(it.value().size()), {}, RowKind::File};
        return rows;
    }

    PhoneFolderModel& model;
};

// The language lines are set to "L1 " through "L155 " so that texts show up as line numbers, and
// the phone starts with the top folders mmc and user.
class PhoneFileCommandsTest : public ::testing::Test {
protected:
    PhoneFileCommandsTest() {
        QStringList lines;
        for (int n = 1; n <= LanguageTable::LineCount; ++n)
            lines << QStringLiteral("L%1 ").arg(n);
        LanguageTable::setLines(lines);
        phone.folders = {"mmc", "user"};
    }

    // "<missing>" stands for a file that cannot be opened, so it is never confused with empty
    // content.
    QByteArray OnComputer(const QString& relative) {
        QFile file(computer.root() + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The members are built in order, so phone and model exist before commands, which refers to
    // both.
    ScriptedPrompt prompt;
    TempTree computer;
    PhoneFolderModel model;
    MemoryPhone phone{model};
    PhoneFileCommands commands{phone, model};
};

}  // namespace

// A computer file named "[notes]" is a file: the row's kind decides, not its
// caption.
TEST_F(PhoneFileCommandsTest, CopyToPhoneGoesByRowKindAndAsksWithThePhoneFolder) {
    // The phone already holds docs/a.txt with "old", and the scripted answer No declines
    // overwriting it.
    computer.folder("docs/deep");
    computer.file("[notes]", 3);
    computer.file("docs/a.txt", 4);
    computer.file("docs/deep/b.txt", 5);
    phone.folders << "mmc/docs";
    phone.files["mmc/docs/a.txt"] = "old";
    phone.ListPhoneFolder({"mmc"});
    prompt.choiceAnswers = {ChoiceAnswer::No};

    commands.CopyToPhone(computer.root(), {PaneRow{"[notes]", "3", {}, RowKind::File},
                                           PaneRow{"[docs]", DirSizeText, {}, RowKind::Folder}});
    // [notes] goes up as a file. docs is still logged as created although it exists, a.txt is
    // skipped after the No, and deep is created before b.txt is uploaded.
    EXPECT_EQ(phone.log, (QStringList{"upload mmc/[notes]", "folder mmc/docs", "folder mmc/docs/deep",
                                      "upload mmc/docs/deep/b.txt"}));
    EXPECT_EQ(prompt.questions, QStringList{"mmc\\docs\\a.txtL55 "});
    EXPECT_EQ(phone.files["mmc/docs/a.txt"], "old");
    // After the copy, both the path and the model are back at mmc.
    EXPECT_EQ(phone.path, QStringList{"mmc"});
    EXPECT_EQ(model.Path(), QStringList{"mmc"});
    EXPECT_TRUE(prompt.errors.isEmpty());
}

// sub/b.txt already exists on the computer, and the scripted answer is Cancel.
TEST_F(PhoneFileCommandsTest, CancelledCopyToComputerStopsAndReturnsToTheStartFolder) {
    phone.folders << "mmc/tree" << "mmc/tree/sub";
    phone.files["mmc/tree/a.txt"] = "phone a";
    phone.files["mmc/tree/sub/b.txt"] = "phone b";
    phone.files["mmc/tree/sub/c.txt"] = "phone c";
    computer.folder("tree/sub");
    computer.file("tree/sub/b.txt", 2);
    phone.ListPhoneFolder({"mmc"});
    prompt.choiceAnswers = {ChoiceAnswer::Cancel};

    // The subfolder is handled before the folder's own files, so the question about b.txt comes
    // first, and the cancel stops before any download, a.txt included.
    commands.CopyToComputer(computer.root(), {PaneRow{"[tree]", DirSizeText, {}, RowKind::Folder}});
    // The folder goes first, its existing file is asked about, and the
    // cancel leaves the rest undone.
    EXPECT_EQ(prompt.questions, QStringList{"b.txtL55 "});
    EXPECT_TRUE(phone.log.isEmpty()) << phone.log.join(", ").toStdString();
    EXPECT_EQ(OnComputer("tree/a.txt"), "<missing>");
    // The existing two-byte b.txt is not overwritten.
    EXPECT_EQ(OnComputer("tree/sub/b.txt").size(), 2);
    EXPECT_EQ(phone.path, QStringList{"mmc"});
    // Cancelling leaves both question settings as they were: still asking per item and not
    // skipping existing files.
    EXPECT_TRUE(commands.askPerItem);
    EXPECT_FALSE(commands.skipExisting);
}
