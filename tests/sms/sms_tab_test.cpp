// SPDX-License-Identifier: GPL-3.0-or-later
// The SMS tab and the compose window as a user drives them, against the
// simulated phone at every line setting.
#include "common/language_table.h"
#include "settings/settings_store.h"
#include "sms/windows/compose_window.h"
#include "sms/windows/sms_tab.h"
#include "sms_phone.h"

#include "support/qt_print.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Milliseconds allowed for a list update.
constexpr int Generous = 60000;
const QString Centre = QStringLiteral("+420603052000");

// Each language line is set to its own number, so an expected message is written as line(n).
QString line(int n) { return QStringLiteral("L%1").arg(n); }

class SmsTabTest : public SmsPhoneTest {
protected:
    // Settings go to a fresh folder and the stored centre number is cleared, so nothing carries
    // over from one test to the next.
    void SetUp() override {
        ASSERT_TRUE(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QStringList lines;
        for (int n = 1; n <= LanguageTable::LineCount; ++n)
            lines << line(n);
        LanguageTable::setLines(lines);
        smscNumber().clear();
    }

    // The tab on the phone's line, as the main window wires it.
    void startTab(bool serviceCentreStored = true) {
        startPhone();
        if (serviceCentreStored)
            StoreServiceCentre(Centre);
        tab = std::make_unique<TSmsTab>(channel);
        // The line's bytes go to the tab, which hands them to its own engine.
        QObject::disconnect(&channel, &SerialChannel::OnRxChar, nullptr, nullptr);
        QObject::connect(&channel, &SerialChannel::OnRxChar, tab.get(), [this](int count) {
            QByteArray bytes;
            channel.ReadStr(bytes, count);
            tab->smsBytesReceived(bytes);
        });
    }

    // The update may already have happened inside the click, so the spy's count is checked before
    // waiting.
    bool read(QRadioButton* filter) {
        filter->setChecked(true);
        QSignalSpy updated(tab.get(), &TSmsTab::listUpdated);
        tab->bNacistClick();
        return updated.size() > 0 || updated.wait(Generous);
    }

    QStringList column(int c) const {
        QStringList cells;
        for (int i = 0; i < tab->ListSMS->topLevelItemCount(); ++i)
            cells << tab->ListSMS->topLevelItem(i)->text(c);
        return cells;
    }

    // Items are found by their exact index caption, so a joined message is selected as "3, 4".
    void select(const QString& index) {
        const auto items = tab->ListSMS->findItems(index, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << index.toStdString();
        tab->ListSMS->setCurrentItem(items.first());
    }

    // Runs the compose window's set-up and `drive` on it instead of a person.
    void compose(const std::function<void(TForm7&)>& drive) {
        // The tab calls this hook when it would show the window; FormSetUp runs first, so its
        // set-up questions come before drive fills the fields.
        tab->runComposeWindow = [drive](TForm7& window) {
            window.FormSetUp();
            drive(window);
        };
    }

    QList<phonesim::SmsMessage> sentCopies() const {
        QList<phonesim::SmsMessage> copies = phone.smsMessages();
        // Index 11 is the sent copy already in the default store, so only copies made by the test
        // remain.
        copies.removeIf([](const auto& m) { return m.status != phonesim::SmsStatus::StoredSent || m.index == 11; });
        return copies;
    }

    QTemporaryDir settingsFolder;
    ScriptedPrompt prompt;
    std::unique_ptr<TSmsTab> tab;
};

// Sends only a key press, straight to the widget.
void type(QWidget* widget, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
}

}  // namespace

TEST_P(SmsTabTest, FiltersListTheirStatusAndTheListSortsByEveryColumnBothWays) {
    startTab();
    ASSERT_TRUE(read(tab->rNeOdeslane));
    EXPECT_EQ(column(0), QStringList{"10"});
    EXPECT_EQ(column(1), QStringList{""});  // a stored message has no date of its own
    ASSERT_TRUE(read(tab->rOdeslane));
    EXPECT_EQ(column(0), QStringList{"11"});
    ASSERT_TRUE(read(tab->Radio1));
    EXPECT_EQ(column(0), (QStringList{"2", "5", "9"}));
    EXPECT_EQ(tab->HeadSMS->model()->headerData(2, Qt::Horizontal).toString(), "420777888999");
    EXPECT_EQ(tab->RichSMS->toPlainText(), QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy."));
    // Read again: the phone has nothing unread now, and says only "OK".
    ASSERT_TRUE(read(tab->Radio1));
    EXPECT_EQ(tab->ListSMS->topLevelItemCount(), 0);
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();

    ASSERT_TRUE(read(tab->Radio2));
    // Eleven rows in index order, the joined message captioned "3, 4"; the list is already sorted
    // by column 0, so the next click reverses it.
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3, 4", "5", "7", "8", "9", "10", "11", "12", "105"}));
    tab->ListSMSColumnClick(0);  // the same column again: reversed
    EXPECT_EQ(column(0), (QStringList{"105", "12", "11", "10", "9", "8", "7", "5", "3, 4", "2", "1"}));
    tab->ListSMSColumnClick(1);
    // Stored messages 10 and 11 have no date and come first.
    EXPECT_EQ(column(0), (QStringList{"10", "11", "1", "2", "3, 4", "5", "7", "8", "9", "12", "105"}));
    tab->ListSMSColumnClick(1);
    // A second click reverses: 105 first and the undated 10 last.
    EXPECT_EQ(column(0).first(), "105");
    EXPECT_EQ(column(0).last(), "10");
    // Equal cells are ordered by index, so the reversed order is the exact
    // mirror of the first.
    for (const int c : {2, 3, 4}) {
        tab->ListSMSColumnClick(c);
        const QStringList ascending = column(0);
        const QStringList cells = column(c);
        tab->ListSMSColumnClick(c);
        QStringList descending = column(0);
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(descending, ascending) << c;
        // Each column's cells must also be non-decreasing under case-folded, locale-aware
        // comparison.
        for (qsizetype i = 1; i < cells.size(); ++i)
            EXPECT_LE(QString::localeAwareCompare(cells[i - 1].toCaseFolded(), cells[i].toCaseFolded()), 0) << c;
    }
}

TEST_P(SmsTabTest, ReplyFillsTheNumberForwardTheTextAndBothSend) {
    startTab();
    ASSERT_TRUE(read(tab->Radio2));
    select("1");
    compose([&](TForm7& window) {
        // Replying to message 1 fills in its sender without the plus and leaves the text empty.
        EXPECT_EQ(window.Combo2->currentText(), "420603123456");
        EXPECT_TRUE(window.RichSMS->toPlainText().isEmpty());
        window.RichSMS->setPlainText(QString::fromUtf8("Ano, v deset."));
        window.Radio2->setChecked(true);  // hours
        window.Platnost->setValue(30);    // more than a day: held at 24 hours
        window.status->setChecked(false);
        window.bOdeslatClick();
    });
    tab->Button8Click();
    EXPECT_EQ(prompt.infos, QStringList{line(92)});
    ASSERT_EQ(sentCopies().size(), 1);
    // No delivery report: first octet 11; 24 hours: validity A7.
    const QByteArray copy = sentCopies().last().pdu;
    EXPECT_EQ(copy.mid(16, 2), "11");
    EXPECT_EQ(copy.mid(16 + 24, 2), "A7");

    select("3, 4");
    compose([&](TForm7& window) {
        EXPECT_TRUE(window.Combo2->currentText().isEmpty());
        // Forwarding copies the shown text and leaves the number empty.
        EXPECT_EQ(window.RichSMS->toPlainText(), tab->RichSMS->toPlainText());
        EXPECT_TRUE(window.RichSMS->toPlainText().endsWith("kytaru!"));
        window.Combo2->setEditText("+420777888999");
        window.bOdeslatClick();
    });
    tab->Button7Click();
    EXPECT_EQ(prompt.infos.size(), 2);
    EXPECT_EQ(sentCopies().size(), 3);  // the long text went in two parts
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();
}

TEST_P(SmsTabTest, DeletingAsksFirstThenRemovesEveryPartAndReadsTheListAgain) {
    startTab();
    ASSERT_TRUE(read(tab->Radio2));
    select("3, 4");
    tab->button6Click();  // answered "no"
    EXPECT_EQ(prompt.questions, QStringList{line(61)});
    // Nothing was removed: the store still holds all 12 entries.
    EXPECT_EQ(phone.smsMessages().size(), 12);

    prompt.yesNoAnswers = {true};
    select("3, 4");
    QSignalSpy updated(tab.get(), &TSmsTab::listUpdated);
    tab->button6Click();
    ASSERT_TRUE(updated.wait(Generous));
    EXPECT_FALSE(column(0).contains("3, 4"));
    // Eleven rows less the joined one leave 10.
    EXPECT_EQ(tab->ListSMS->topLevelItemCount(), 10);
    for (const phonesim::SmsMessage& m : phone.smsMessages())
        EXPECT_TRUE(m.index != 3 && m.index != 4) << m.index;
}

TEST_P(SmsTabTest, ComposeChecksEveryFieldBeforeAnythingIsSent) {
    // With no centre stored, FormSetUp asks for one; the answer is queued near the end, before the
    // click that opens the window.
    startTab(false);
    compose([&](TForm7& window) {
        // No service centre stored: asked for; 12 digits get a "+".
        EXPECT_EQ(smscNumber(), Centre);
        EXPECT_EQ(LoadServiceCentre(), Centre);

        // One that would end the command it goes into is refused; the last
        // valid one stays.
        prompt.textAnswers = {QStringLiteral("+42060305\"00")};
        window.Button2Click();
        EXPECT_EQ(prompt.errors.last(), line(91));
        EXPECT_EQ(smscNumber(), Centre);
        EXPECT_EQ(LoadServiceCentre(), Centre);

        window.RichSMS->setPlainText("Ahoj");
        for (const char* number : {"+42060312345", "00420603123456", "42060312345x", ""}) {
            window.Combo2->setEditText(number);
            window.bOdeslatClick();
            EXPECT_EQ(prompt.infos.last(), line(91)) << number;
        }
        channel.Close();
        window.Combo2->setEditText("420603123456");
        window.bOdeslatClick();
        EXPECT_EQ(prompt.errors.last(), line(58));
    });
    // Queued before the click, because FormSetUp asks for the centre as soon as the window is set
    // up.
    prompt.textAnswers = {QStringLiteral("420603052000")};
    tab->Button9Click();
    EXPECT_TRUE(sentCopies().isEmpty());
    // The main-line log toward the phone must hold no CMGS, so none of the refused attempts
    // started a send.
    EXPECT_FALSE(phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone).contains("CMGS"));
}

TEST_P(SmsTabTest, AFailedSendIsReportedAndTheTabReadsOn) {
    startTab();
    phone.faults().setCmsErrorOn("AT+CMGS", 500);
    compose([&](TForm7& window) {
        window.Combo2->setEditText("420603123456");
        window.RichSMS->setPlainText("Ahoj");
        window.bOdeslatClick();
    });
    tab->Button9Click();
    ASSERT_EQ(prompt.errors.size(), 1);
    EXPECT_TRUE(prompt.errors[0].startsWith(line(47)));
    EXPECT_TRUE(prompt.errors[0].contains("+CMS ERROR: 500")) << prompt.errors[0].toStdString();
    EXPECT_TRUE(prompt.infos.isEmpty());
    phone.faults().setCmsErrorOn({}, 0);
    // With the fault cleared, reading All again yields all 11 rows.
    ASSERT_TRUE(read(tab->Radio2));
    EXPECT_EQ(tab->ListSMS->topLevelItemCount(), 11);
}

TEST_P(SmsTabTest, BackupKeepsAnUpperCaseSuffixAndAsksBeforeWritingOver) {
    startTab();
    ASSERT_TRUE(read(tab->rOdeslane));
    const QString chosen = folder.filePath("zaloha.XLS");
    // The chosen file keeps its upper-case .XLS suffix, and no lower-case .xls is added to it.
    tab->chooseBackupFile = [&] { return std::make_optional(std::make_pair(chosen, BackupFormat::Biff)); };
    tab->Button10Click();
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    // The file holds one row, sent message 11, with empty date and name cells.
    EXPECT_EQ(first, BiffWorksheet({{"11", "", "", "420777888999", QString::fromUtf8("Děkuji, těším se!")}}));
    EXPECT_TRUE(prompt.questions.isEmpty());
    EXPECT_FALSE(QFile::exists(chosen + ".xls"));

    // Another list, the same name: asked, and "no" keeps the first backup.
    ASSERT_TRUE(read(tab->Radio2));
    tab->Button10Click();
    EXPECT_EQ(prompt.questions, QStringList{chosen + line(55)});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    file.close();
    prompt.yesNoAnswers = {true};
    tab->Button10Click();
    // Answered yes, the file is rewritten with the eleven-row list, which is larger.
    EXPECT_GT(QFileInfo(chosen).size(), first.size());
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join('\n').toStdString();
}

TEST_P(SmsTabTest, TheComposeWindowStaysWhileItWaitsForThePhone) {
    startTab();
    // The phone answers nothing, and a one-second command limit makes the first command,
    // AT+CMGF=0, time out.
    phone.faults().setSilent(true);
    tab->engine().limits.commandMs = 1000;
    bool stayed = false;
    compose([&](TForm7& window) {
        window.show();
        window.Combo2->setEditText("420603123456");
        window.RichSMS->setPlainText("Ahoj");
        // Escape and the window's close button while the phone is awaited.
        QTimer::singleShot(200, &window, [&] {
            window.reject();
            window.close();
            // Visibility is read right after both close attempts, while the send is still waiting.
            stayed = window.isVisible();
        });
        window.bOdeslatClick();
        EXPECT_TRUE(window.isVisible());
    });
    tab->Button9Click();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(prompt.errors.size(), 1);
    EXPECT_TRUE(prompt.errors[0].contains("AT+CMGF=0")) << prompt.errors[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, SmsTabTest, ::testing::ValuesIn(LineSettings), LineSettingName);

// No phone is attached; the counter follows the text as it is set.
TEST(ComposeWindow, CounterShowsTheAlphabetsLimitAndTypingStopsOnlyInsertions) {
    ScriptedPrompt prompt;
    SerialChannel port(SerialChannel::Kind::Main);
    SmsEngine engine(port);
    TForm7 window(port, engine);
    // Plain text fits 160 characters in one message and 153 per part, UCS2 text 70 and 67 per
    // part: 2 × 153 = 306, 2 × 67 = 134; past 255 parts of 153, that is 39015, the part count
    // shows 0.
    const struct {
        QString text;
        const char* counter;
    } cases[] = {
        {"", "0 / 160"},
        {QString(160, u'a'), "160 / 160"},
        {QString(161, u'a'), "161 / 306 (2 SMS)"},
        {"{}", "4 / 160"},  // characters of the extension table take two
        {QString::fromUtf8("Čau"), "3 / 70"},
        {QString::fromUtf8("č") + QString(70, u'x'), "71 / 134 (2 SMS)"},
        {QString(255 * 153 + 1, u'a'), "39016 / 39015 (0 SMS)"},
    };
    for (const auto& c : cases) {
        window.RichSMS->setPlainText(c.text);
        EXPECT_EQ(window.Label3->text(), QString(c.counter)) << c.counter;
    }
    // At the longest text that can be sent, a letter is refused, Backspace is not.
    window.RichSMS->setPlainText(QString(255 * 153, u'a'));
    window.RichSMS->moveCursor(QTextCursor::End);
    type(window.RichSMS, Qt::Key_B, "b");
    EXPECT_EQ(window.RichSMS->toPlainText().size(), 255 * 153);
    type(window.RichSMS, Qt::Key_Backspace);
    EXPECT_EQ(window.RichSMS->toPlainText().size(), 255 * 153 - 1);
    type(window.RichSMS, Qt::Key_B, "b");
    EXPECT_TRUE(window.RichSMS->toPlainText().endsWith("b"));

    // A pasted text too long to send is refused on sending.
    window.RichSMS->setPlainText(QString(255 * 153 + 1, u'a'));
    window.bOdeslatClick();
    EXPECT_EQ(prompt.errors, QStringList{LanguageText(LangLine::MessageTooLong)});
}

// Without a stored centre, showing the window asks for one; no text answer is queued, the question
// is cancelled, and the window closes rejected with nothing stored.
TEST(ComposeWindow, WithoutAServiceCentreCancellingCloses) {
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ScriptedPrompt prompt;
    smscNumber().clear();
    SerialChannel port(SerialChannel::Kind::Main);
    SmsEngine engine(port);
    TForm7 window(port, engine);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(prompt.questions.size(), 1);
    EXPECT_TRUE(LoadServiceCentre().isEmpty());
}
