// SPDX-License-Identifier: GPL-3.0-or-later
// AT command mode: echo, results, the message store in PDU mode.
#include <QFile>
#include <QTemporaryDir>

#include "phone_fixture.h"
#include "support/wait.h"

using phonesim::Direction;
using phonesim::Line;
using phonesim::SmsStatus;

namespace {

// One listing entry: the index, status and length from the +CMGL line, and the hex PDU from the
// line after it.
struct Listed {
    int index;
    int status;
    int length;
    QByteArray pdu;
};

// "+CMGL: index,stat,,length" lines, each followed by its PDU line.
QList<Listed> parseListing(const QByteArray& reply) {
    QList<Listed> out;
    const QList<QByteArray> lines = reply.split('\n');
    // The loop stops one line early so lines[i + 1] always exists. A +CMGL line with nothing after
    // it is dropped.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.startsWith("+CMGL: "))
            continue;
        // In PDU mode the third field is empty, so the length is the fourth field, f[3].
        const QList<QByteArray> f = line.mid(7).split(',');
        out.append({f[0].toInt(), f[1].toInt(), f[3].toInt(), lines[i + 1].trimmed()});
    }
    return out;
}

// The first octet gives how many service-centre octets follow it, and the listed length counts
// only what comes after them. For example, a 24-octet PDU starting 07 gives 24 - 1 - 7 = 16.
int octetsAfterServiceCentre(const QByteArray& pdu) {
    const QByteArray octets = QByteArray::fromHex(pdu);
    return int(octets.size()) - 1 - quint8(octets[0]);
}

}  // namespace

TEST_F(PhoneTest, EchoGoesOutOnItsOwnThenTheResult) {
    startPhone();
    line->write("+++");
    line->write("AT^SQWE=0\r");
    // Reading exactly the 10 echo bytes, then the 6 result bytes, checks that both arrive in that
    // order.
    EXPECT_EQ(line->read(10), QByteArray("AT^SQWE=0\r"));
    EXPECT_EQ(line->read(6), QByteArray("\r\nOK\r\n"));
    // A real phone writes the echo first and the result a moment later. The
    // phone's thread logs a write once it is on the line, so the log may lag
    // behind the bytes read here by a moment.
    const auto writesFromPhone = [&] {
        QList<QByteArray> writes;
        for (const auto& entry : phone.log().entries())
            if (entry.direction == Direction::FromPhone)
                writes.append(entry.bytes);
        return writes;
    };
    // Waits up to 5000 ms for two phone writes to appear in the log, so a lagging log cannot fail
    // the check below.
    waitUntil([&] { return writesFromPhone().size() >= 2; }, 5000);
    // Two separate log entries show the echo and the result went out as separate writes.
    EXPECT_EQ(writesFromPhone(), (QList<QByteArray>{"AT^SQWE=0\r", "\r\nOK\r\n"}));
}

TEST_F(PhoneTest, AnswersCommandsAsAModemDoes) {
    startPhone();
    // The table is run in order and depends on it: AT+CSCA? reports the centre set just before,
    // and ATE0 turns the echo off for every later entry.
    const struct {
        const char* command;
        const char* reply;
    } cases[] = {
        {"AT", "AT\r\r\nOK\r\n"},
        {"at+cmgf=0", "at+cmgf=0\r\r\nOK\r\n"},
        {"AT+CMGF?", "AT+CMGF?\r\r\n+CMGF: 0\r\n\r\nOK\r\n"},
        {"AT+CMGF=1", "AT+CMGF=1\r\r\nERROR\r\n"},  // PDU mode only
        {"at+csca=\"+420603052000\"", "at+csca=\"+420603052000\"\r\r\nOK\r\n"},
        {"AT+CSCA?", "AT+CSCA?\r\r\n+CSCA: \"+420603052000\",145\r\n\r\nOK\r\n"},
        {"AT+CPMS?", "AT+CPMS?\r\r\n+CPMS: \"ME\",12,150,\"ME\",12,150,\"ME\",12,150\r\n\r\nOK\r\n"},
        {"AT+CPMS=\"ME\",\"ME\"", "AT+CPMS=\"ME\",\"ME\"\r\r\n+CPMS: 12,150,12,150,12,150\r\n\r\nOK\r\n"},
        {"AT+CMGL=5", "AT+CMGL=5\r\r\nERROR\r\n"},
        {"AT^SQWE=1", "AT^SQWE=1\r\r\nERROR\r\n"},
        {"AT+NONSENSE", "AT+NONSENSE\r\r\nERROR\r\n"},
        {"ATE0", "ATE0\r\r\nOK\r\n"},
        {"AT", "\r\nOK\r\n"},  // no echo any more
        {"ATE1", "\r\nOK\r\n"},
    };
    // The same phone answers every command, so the state left by one entry carries over to the
    // next.
    for (const auto& c : cases)
        EXPECT_EQ(at(c.command), QByteArray(c.reply)) << c.command;
}

TEST_F(PhoneTest, ListsTheStoreInPduModeAfterTheEcho) {
    startPhone();
    const QByteArray reply = at("AT+CMGL=4");
    // The echo "AT+CMGL=4\r" fills the first 10 bytes, and the first entry follows right after CR
    // LF.
    ASSERT_TRUE(reply.startsWith("AT+CMGL=4\r"));
    EXPECT_EQ(reply.mid(10, 9), QByteArray("\r\n+CMGL: "));
    EXPECT_TRUE(reply.endsWith("\r\n\r\nOK\r\n"));
    const QList<Listed> listed = parseListing(reply);
    // The default store holds 12 messages, the count AT+CPMS? reports above.
    ASSERT_EQ(listed.size(), 12);
    QList<int> indexes;
    for (const Listed& m : listed) {
        indexes.append(m.index);
        EXPECT_TRUE(m.pdu.startsWith("0791")) << m.pdu.constData();
        // The length stated on each entry line must equal the PDU's octets after the service
        // centre.
        EXPECT_EQ(m.length, octetsAfterServiceCentre(m.pdu)) << m.index;
    }
    EXPECT_TRUE(indexes.contains(105));
    // Each entry line is followed by exactly CR LF and its PDU, the last PDU
    // by the blank line and OK.
    EXPECT_TRUE(reply.contains(",," + QByteArray::number(listed[0].length) + "\r\n" + listed[0].pdu + "\r\n+CMGL: "));
    EXPECT_TRUE(reply.contains(listed.last().pdu + "\r\n\r\nOK\r\n"));
}

TEST_F(PhoneTest, ListingUnreadMessagesMarksThemRead) {
    startPhone();
    const QList<Listed> unread = parseListing(at("AT+CMGL=0"));
    // Status 0 selects unread messages; the default store holds 3 of them.
    ASSERT_EQ(unread.size(), 3);
    for (const Listed& m : unread)
        EXPECT_EQ(m.status, 0);
    // The first listing marked them read, so a second one lists nothing.
    EXPECT_EQ(at("AT+CMGL=0"), QByteArray("AT+CMGL=0\r\r\nOK\r\n"));
    // The 3 just read are now among the 10 listed with status 1, which leaves 1 each for statuses
    // 2 and 3 out of 12.
    EXPECT_EQ(parseListing(at("AT+CMGL=1")).size(), 10);
    EXPECT_EQ(parseListing(at("AT+CMGL=2")).size(), 1);
    EXPECT_EQ(parseListing(at("AT+CMGL=3")).size(), 1);
}

TEST_F(PhoneTest, DefaultStoreHoldsTheVarietyTheListMustHandle) {
    startPhone();
    int concatenated = 0, ucs2 = 0, alphanumeric = 0, oddNumber = 0, threeDigitLength = 0;
    for (const Listed& m : parseListing(at("AT+CMGL=4"))) {
        // Skipping 8 octets (the length octet plus 7 address octets) assumes every default PDU has
        // a 7-octet service centre.
        const QByteArray t = QByteArray::fromHex(m.pdu).mid(8);  // past the 7-octet service centre
        // When the low two bits of the first octet are 0 the PDU is counted as a DELIVER.
        // Otherwise a message-reference octet comes before the address, shifting each offset by
        // one.
        const bool deliver = (quint8(t[0]) & 0x03) == 0;
        const int digits = quint8(t[deliver ? 1 : 2]);
        const quint8 type = quint8(t[deliver ? 2 : 3]);
        // The coding octet sits past the address digits (two per octet, rounded up) and one more
        // octet. For a DELIVER with 11 digits: 3 + 6 + 1 = index 10.
        const int coding = quint8(t[(deliver ? 3 : 4) + (digits + 1) / 2 + 1]);
        concatenated += (quint8(t[0]) & 0x40) ? 1 : 0;
        ucs2 += coding == 0x08 ? 1 : 0;
        alphanumeric += type == 0xD0 ? 1 : 0;
        // An alphanumeric address (type 0xD0) is left out, since its length octet is not a count
        // of phone-number digits.
        oddNumber += (type != 0xD0 && digits % 2 == 1) ? 1 : 0;
        threeDigitLength += m.length >= 100 ? 1 : 0;
    }
    EXPECT_EQ(concatenated, 2);
    EXPECT_GE(ucs2, 2);
    EXPECT_EQ(alphanumeric, 1);
    EXPECT_GE(oddNumber, 1);
    EXPECT_GE(threeDigitLength, 1);
}

TEST_F(PhoneTest, SendsAMessageAndKeepsItAmongTheSent) {
    startPhone();
    const int before = phone.smsMessages().size();
    EXPECT_TRUE(at("AT+CMGF=0").endsWith("OK\r\n"));
    EXPECT_TRUE(at("at+csca=\"+420603052000\"").endsWith("OK\r\n"));
    // 16 is the octet count after the leading 00: the PDU below is 34 hex characters, 17 octets,
    // minus 1.
    line->write("AT+CMGS=16\r");
    EXPECT_EQ(line->readUntil("> "), QByteArray("AT+CMGS=16\r\r\n> "));
    // 'Hi' to 420123456789, validity C4, no delivery report.
    line->write("0011000C912410325476980000C402C834\x1A");
    const QByteArray result = line->readUntil("OK\r\n");
    EXPECT_TRUE(result.endsWith("\r\n+CMGS: 0\r\n\r\nOK\r\n")) << result.constData();
    const QList<phonesim::SmsMessage> after = phone.smsMessages();
    ASSERT_EQ(after.size(), before + 1);
    const auto sent = std::find_if(after.begin(), after.end(), [](const phonesim::SmsMessage& m) {
        return m.pdu.endsWith("11000C912410325476980000C402C834");
    });
    ASSERT_NE(sent, after.end());
    EXPECT_EQ(sent->status, SmsStatus::StoredSent);
    // Stored with the service centre the phone used.
    EXPECT_EQ(sent->pdu, QByteArray("0791246030500200") + "11000C912410325476980000C402C834");

    // A length that does not match the PDU, and a PDU that is no SMS-SUBMIT.
    for (const auto& [command, pdu] : {std::pair{"AT+CMGS=17", "0011000C912410325476980000C402C834"},
                                       std::pair{"AT+CMGS=16", "0004000C912410325476980000C402C834"},
                                       std::pair{"AT+CMGS=16", "0011000C912410325476980000C403C834"}}) {
        line->write(QByteArray(command) + '\r');
        line->readUntil("> ");
        line->write(QByteArray(pdu) + '\x1A');
        EXPECT_TRUE(line->readUntil("\r\n+CMS ERROR: 304\r\n").endsWith("+CMS ERROR: 304\r\n")) << pdu;
    }
    // None of the rejected PDUs was stored.
    EXPECT_EQ(phone.smsMessages().size(), before + 1);
}

TEST_F(PhoneTest, DeletesMessages) {
    startPhone();
    EXPECT_TRUE(at("AT+CMGD=1").endsWith("\r\nOK\r\n"));
    // Index 1 is already gone, so the second delete gets +CMS ERROR: 321.
    EXPECT_TRUE(at("AT+CMGD=1").endsWith("\r\n+CMS ERROR: 321\r\n"));
    // The store count dropped from 12 to 11.
    EXPECT_TRUE(at("AT+CPMS?").contains("\"ME\",11,150"));
    EXPECT_TRUE(at("AT+CMGD=1,4").endsWith("\r\nOK\r\n"));  // delete all
    EXPECT_EQ(at("AT+CMGL=4"), QByteArray("AT+CMGL=4\r\r\nOK\r\n"));
}

TEST_F(PhoneTest, LoadsTheStoreFromAFileOfPdus) {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("store.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines give index, status and PDU. The comment line and the blank line must be skipped.
    file.write("# index status PDU\n"
               "3 1 07912460305002F0040C91241032547698000062211090512040024134\n"
               "\n"
               "17 2 0011000C912410325476980000C402C834\n");
    file.close();
    phonesim::SimulatorOptions options;
    options.smsFile = path;
    startPhone(options);
    const QList<Listed> listed = parseListing(at("AT+CMGL=4"));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].index, 3);
    EXPECT_EQ(listed[1].index, 17);
    // The length is worked out from the PDU: 17 octets minus the 00 service-centre octet.
    EXPECT_EQ(listed[1].length, 16);

    // A bad line stops the phone from starting and names the line.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1 1 0791\n2 9 00\n");
    file.close();
    phonesim::PhoneSimulator other;
    QString error;
    EXPECT_FALSE(other.start(options, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("line 1"))) << error.toStdString();
}
