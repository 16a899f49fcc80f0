// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of the message list: the worksheet's bytes, the CSV text, the file
// names, and files that other programs read back.
#include "sms/codec/sms_backup_formats.h"
#include "sms/engine/sms_backup_file.h"

#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Five cells per row, shared by several tests: the first row has an empty cell and a letter
// outside ASCII, the second row two empty cells, so both the code-page conversion and empty labels
// are covered.
const QList<QStringList> TwoRows = {
    {"5", "01.12.2026 09:15:02", "", "420603123456", QString::fromUtf8("Řeka")},
    {"12", "", "", "420777888999", "a"},
};

// Gives an empty array when the file cannot be opened, so a missing file fails the byte comparison
// in the test instead of stopping it.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a Python snippet with the file as its argument; its output, or the
// failure. The system's own interpreter, which has the system's packages
// (python3-xlrd), whatever else is first on the path.
QString python(const char* script, const QString& path) {
    const QString system = QStringLiteral("/usr/bin/python3");
    QProcess process;
    // The path lookup of python3 is used only when the system interpreter is absent; the script
    // goes in through -c and the file path becomes sys.argv[1].
    process.start(QFile::exists(system) ? system : QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A run that has not ended within 60 seconds, or that exits non-zero, yields the "failed: "
    // text with the interpreter's error output. That text can never equal an expected result, so
    // the test fails and shows the Python error, for instance a missing xlrd module.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Builds the expected worksheet by hand: a fixed 18-byte opening, one record per cell in row-major
// order, then a 4-byte closing. Both sides are compared as spaced hex, so a failure shows where
// the bytes part.
TEST(SmsBackup, WorksheetBytesOfTwoRows) {
    QByteArray expected = QByteArray::fromHex("090808000000100000000000") + QByteArray::fromHex("42000200E204");
    // The same cells as TwoRows in the worksheet's single-byte form: the first row's Ř is the one
    // byte \xD8, and empty cells still get a record of their own.
    const char* cells[2][5] = {{"5", "01.12.2026 09:15:02", "", "420603123456", "\xD8" "eka"},
                               {"12", "", "", "420777888999", "a"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            const QByteArray text(cells[r][c]);
            // Twelve header bytes: two id bytes, then 16-bit little-endian fields for the length
            // of the rest of the record (the 8 further header bytes plus the text), row, column, a
            // zero field and the text length. For "12" at row 1, column 0 the length field is 10
            // and the text length is 2.
            const char header[] = {0x04, 0x02, char(8 + text.size()), 0, char(r), 0, char(c), 0, 0, 0, char(text.size()), 0};
            expected += QByteArray(header, sizeof header) + text;
        }
    }
    expected += QByteArray::fromHex("0A000000");
    EXPECT_EQ(BiffWorksheet(TwoRows).toHex(' '), expected.toHex(' '));
}

TEST(SmsBackup, CharactersOutsideTheCodePageBecomeQuestionMarksOnlyInTheWorksheet) {
    const QString text = QString::fromUtf8("ř€? 😀 ж");
    // The 18 bytes skipped are the opening seen in the previous test, the 12 bytes the label
    // header, and the 4 bytes cut from the end the closing record. The seven characters give seven
    // bytes: ř and € have single bytes, and '?' and both spaces stay as they are. The emoji,
    // although it is two UTF-16 units, and ж each become one question mark.
    const QByteArray sheet = BiffWorksheet({{text}});
    // BOF, CODEPAGE, then one LABEL whose text follows its 12-byte header.
    EXPECT_EQ(sheet.mid(18 + 12, sheet.size() - 18 - 12 - 4), QByteArray("\xF8\x80? ? ?"));
    // The CSV side keeps every character as UTF-8 and ends the single row with CR LF.
    EXPECT_EQ(CsvTable({{text}}), text.toUtf8() + "\r\n");
}

TEST(SmsBackup, CsvQuotesOnlyWhatNeedsIt) {
    // Only fields holding a comma, a quote or a line break are quoted, and inner quotes are
    // doubled. An empty field stays bare, and the shorter second row is not padded to five fields.
    EXPECT_EQ(CsvTable({{"a", "b,c", "say \"hi\"", "two\r\nlines", ""}, {"x"}}),
              QByteArray("a,\"b,c\",\"say \"\"hi\"\"\",\"two\r\nlines\",\r\nx\r\n"));
}

// A case-insensitive match of the format's suffix keeps the name as chosen. Another suffix, such
// as .csv for the worksheet, is kept and the right one appended after it, and a dot in a folder
// name does not count.
TEST(SmsBackup, FileNameGetsTheSuffixOfItsFormatOnce) {
    const struct {
        const char* chosen;
        BackupFormat format;
        const char* name;
    } cases[] = {
        {"/d/zaloha", BackupFormat::Biff, "/d/zaloha.xls"},   {"/d/zaloha.xls", BackupFormat::Biff, "/d/zaloha.xls"},
        {"/d/zaloha.XLS", BackupFormat::Biff, "/d/zaloha.XLS"}, {"/d/zaloha.csv", BackupFormat::Biff, "/d/zaloha.csv.xls"},
        {"/d/zaloha", BackupFormat::Csv, "/d/zaloha.csv"},    {"/d/zaloha.Csv", BackupFormat::Csv, "/d/zaloha.Csv"},
        {"/d.xls/zaloha", BackupFormat::Biff, "/d.xls/zaloha.xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(BackupFileName(QString::fromUtf8(c.chosen), c.format), QString::fromUtf8(c.name));
    }
}

TEST(SmsBackup, SpreadsheetReaderReadsTheCzechText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zaloha.xls");
    const QString czech = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy.");
    // WriteSmsBackup reports success with an empty string, so anything else here is its error
    // message and stops the test.
    ASSERT_EQ(WriteSmsBackup(path, {{"1", "01.12.2026 09:15:02", "", "420603123456", czech}, TwoRows[1]},
                             BackupFormat::Biff),
              QString());
    // The script joins each row's cells with '|', which raises unless every cell comes back as
    // text, so the numbers must be stored as labels. The output is written as UTF-8 bytes whatever
    // the locale.
    const QString cells = python(
        "import sys, xlrd\n"
        "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "for r in range(sheet.nrows):\n"
        "    sys.stdout.buffer.write(('|'.join(sheet.cell_value(r, c) for c in range(sheet.ncols)) + '\\n').encode())\n",
        path);
    // Empty cells read back as empty strings, hence the doubled bars.
    EXPECT_EQ(cells, "1|01.12.2026 09:15:02||420603123456|" + czech + "\n12|||420777888999|a\n");
}

TEST(SmsBackup, CsvRoundTripsEveryCharacter) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zaloha.csv");
    // The first text holds a character outside the basic plane, a comma, quotes and CR LF:
    // everything the quoting must survive.
    const QList<QStringList> rows = {{"1", "", "", "420603123456", QString::fromUtf8("ř€😀ж, \"quoted\"\r\nnext line")},
                                     {"2", "", "", "", QString::fromUtf8("Čau")}};
    ASSERT_EQ(WriteSmsBackup(path, rows, BackupFormat::Csv), QString());
    // Python's csv reader, opened with newline='' so the embedded CR LF stays inside its field,
    // prints the rows as JSON.
    const QString read = python(
        "import sys, csv, json\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    sys.stdout.write(json.dumps(list(csv.reader(f))))\n",
        path);
    // Rebuilds that JSON by hand: each cell is quoted with its quotes, CR and LF
    // backslash-escaped, and the rows are bracketed and joined by ", " as json.dumps separates
    // them.
    QStringList expected;
    for (const QStringList& row : rows) {
        QStringList quoted;
        for (const QString& cell : row)
            quoted << "\"" + QString(cell).replace("\"", "\\\"").replace("\r", "\\r").replace("\n", "\\n") + "\"";
        expected << "[" + quoted.join(", ") + "]";
    }
    EXPECT_EQ(read, QString::fromUtf8(QByteArray("[") + expected.join(", ").toUtf8() + "]")
                        .replace(QString::fromUtf8("ř"), "\\u0159")
                        .replace(QString::fromUtf8("€"), "\\u20ac")
                        .replace(QString::fromUtf8("😀"), "\\ud83d\\ude00")
                        .replace(QString::fromUtf8("ж"), "\\u0436")
                        .replace(QString::fromUtf8("Č"), "\\u010c"));
}

TEST(SmsBackup, AFailedWriteLeavesNoFileAndKeepsTheEarlierOne) {
    QTemporaryDir dir;
    // A folder that cannot hold the file (a file stands where it should be),
    // and a name that is a folder itself: both refused, whoever runs this.
    const QString notAFolder = dir.filePath("plain");
    const QString earlier = dir.filePath("zaloha.xls");
    // Writing a CSV to "plain" puts a file where the later write expects a folder; the worksheet
    // at zaloha.xls is the earlier backup that must survive.
    ASSERT_EQ(WriteSmsBackup(notAFolder, TwoRows, BackupFormat::Csv), QString());
    ASSERT_EQ(WriteSmsBackup(earlier, TwoRows, BackupFormat::Biff), QString());
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder.xls")));
    // Hidden entries are listed too, so a temporary file left behind by a failed write would show
    // up as a difference.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // A non-empty result is the error message; both writes must fail.
    EXPECT_NE(WriteSmsBackup(notAFolder + "/zaloha.xls", {{"new"}}, BackupFormat::Biff), QString());
    EXPECT_NE(WriteSmsBackup(dir.filePath("folder.xls"), {{"new"}}, BackupFormat::Biff), QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // Nothing may be created inside the folder that stands under the file's name.
    EXPECT_TRUE(QDir(dir.filePath("folder.xls")).isEmpty());
    // The earlier backup keeps exactly the bytes written before the failed attempts.
    EXPECT_EQ(readAll(earlier), BiffWorksheet(TwoRows));
}
