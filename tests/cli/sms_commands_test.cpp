// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin sms list, send, delete and backup against the simulated phone, at
// every line setting: results on standard output, one-line errors and exit
// statuses for a script.
#include "cli/cli_run.h"
#include "phonesim/lib/phone_simulator.h"
#include "settings/settings_store.h"
#include "sms/codec/sms_list_reply.h"
#include "sms/codec/sms_rows.h"
#include "support/line_settings.h"

#include "support/qt_print.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Each test gets a simulator at one line setting, with its phone folder inside the settings folder
// and no installer line, plus a stored service centre number for the program.
class SmsCommands : public ::testing::TestWithParam<LineSetting> {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        phonesim::SimulatorOptions options;
        options.root = config.filePath("phone");
        options.baud = GetParam().baud;
        options.echoOff = GetParam().echoOff;
        options.installerLine = false;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
        // Points QSettings at the folder the program reads, so the stored service centre reaches
        // it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        StoreServiceCentre(QStringLiteral("+420603052000"));
    }

    // `input` becomes the program's standard input; the command always uses the main device at
    // 115200, whatever the simulator's setting.
    CliRun run(QStringList arguments, const QByteArray& input = {}) {
        arguments = QStringList{"--port", phone.mainDevice(), "--speed", "115200"} + arguments;
        return RunTelvorin(arguments, config.path(), {}, input);
    }

    // Indexes of the simulator's stored messages, in the order smsMessages gives them.
    QList<int> storeIndexes() const {
        QList<int> indexes;
        for (const phonesim::SmsMessage& m : phone.smsMessages())
            indexes << m.index;
        return indexes;
    }

    QTemporaryDir config;
    phonesim::PhoneSimulator phone;
};

}  // namespace

TEST_P(SmsCommands, ListShowsOneLinePerMessageOrCsv) {
    // With --status sent, the one sent message prints as tab-separated index, an empty date, the
    // number and the text.
    const CliRun sent = run({"sms", "list", "--status", "sent"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.out, QString::fromUtf8("11\t\t420777888999\tDěkuji, těším se!\n"));
    const CliRun all = run({"sms", "list", "--csv"});
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    // --csv writes 11 rows ending in CRLF. A message spread over several store entries shares one
    // row with its indexes joined as "3, 4", and a field holding a comma is quoted.
    EXPECT_EQ(all.out.count("\r\n"), 11);
    EXPECT_TRUE(all.out.contains(QString::fromUtf8("\"3, 4\",03.12.2026 12:00:10,,420605111222,\"Ahoj, posilam")));
    // "new" is not a status the command takes, so the run ends with status 2.
    const CliRun refused = run({"sms", "list", "--status", "new"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.startsWith("telvorin: --status must be")) << refused.err.toStdString();
}

TEST_P(SmsCommands, SendTakesTheTextOrStandardInput) {
    // 161 characters do not fit in one part, so the message goes out in 2 parts.
    const CliRun typed = run({"sms", "send", "+420603123456", QString(161, u'a')});
    EXPECT_EQ(typed.exitCode, 0) << typed.err.toStdString();
    EXPECT_EQ(typed.out, "sent in 2 parts\n");
    // "-" reads the text from standard input, and the trailing newline is not sent; the number is
    // also accepted without "+".
    const CliRun piped = run({"sms", "send", "420603123456", "-"}, QString::fromUtf8("Čau\n").toUtf8());
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    QList<SmsListEntry> copies;
    // The sent copies the simulator stored are rebuilt into messages, leaving out index 11, which
    // was a sent message before the test.
    for (const phonesim::SmsMessage& m : phone.smsMessages())
        if (m.status == phonesim::SmsStatus::StoredSent && m.index != 11)
            copies.append({m.index, int(m.status), QString::fromLatin1(m.pdu)});
    const QList<SmsRow> rows = SmsRowsFromEntries(copies);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text, QString(161, u'a'));
    EXPECT_EQ(rows[1].text, QString::fromUtf8("Čau"));

    // "12345" is refused as an unusable command line, with status 2.
    const CliRun badNumber = run({"sms", "send", "12345", "x"});
    EXPECT_EQ(badNumber.exitCode, 2);
    // The simulator answers AT+CMGS with +CMS ERROR: 500, and the single error line quotes that
    // answer.
    phone.faults().setCmsErrorOn("AT+CMGS", 500);
    const CliRun refused = run({"sms", "send", "420603123456", "x"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "telvorin: The phone answered +CMS ERROR: 500 to the message.\n");
}

TEST_P(SmsCommands, DeleteRemovesEveryIndexGiven) {
    // Indexes may be given comma-separated or as separate arguments; here 3, 4 and 12 are deleted.
    const CliRun deleted = run({"sms", "delete", "3,4", "12"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(storeIndexes(), (QList<int>{1, 2, 5, 7, 8, 9, 10, 11, 105}));
    // Deleting an index that is already gone fails with status 1 and the phone's answer; an index
    // that is not a number is a usage error.
    const CliRun missing = run({"sms", "delete", "3"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "telvorin: The phone answered +CMS ERROR: 321 to AT+CMGD=3.\n");
    EXPECT_EQ(run({"sms", "delete", "x"}).exitCode, 2);
}

TEST_P(SmsCommands, BackupWritesEitherFormatAndKeepsAnExistingFile) {
    // The upper-case .XLS name still gives the spreadsheet format, which is checked by the file's
    // first bytes.
    const QString sheet = config.filePath("zaloha.XLS");
    const CliRun written = run({"sms", "backup", sheet});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    // The count of 11 is the same as the number of rows in the CSV listing above.
    EXPECT_EQ(written.out, "11 messages in " + sheet + "\n");
    QFile file(sheet);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("09080800000010000000000042000200E204")));

    // An existing backup file is kept unless --force is given.
    const CliRun again = run({"sms", "backup", sheet});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("--force")) << again.err.toStdString();
    EXPECT_EQ(run({"sms", "backup", "--force", sheet}).exitCode, 0);

    // --status unsent keeps only the one unsent message; the .csv name gives a CSV file with a
    // CRLF line end.
    const CliRun csv = run({"sms", "backup", "--status", "unsent", config.filePath("z.csv")});
    EXPECT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    QFile table(config.filePath("z.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readAll(), "10,,,420603123456,Prijdu pozdeji.\r\n");
}

// Runs every line setting, unlike the install tests, which run only the first three.
INSTANTIATE_TEST_SUITE_P(Lines, SmsCommands, ::testing::ValuesIn(LineSettings), LineSettingName);
