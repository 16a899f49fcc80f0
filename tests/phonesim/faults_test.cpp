// SPDX-License-Identifier: GPL-3.0-or-later
// Faults on demand and the byte log.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "obex_wire.h"
#include "phone_fixture.h"

using phonesim::Line;

TEST_F(PhoneTest, SilentPhoneAnswersNothingUntilItWakes) {
    startPhone();
    phone.faults().setSilent(true);
    line->write("AT+CMGF=0\r");
    // The byte must have reached the phone before it wakes up.
    ASSERT_TRUE(waitUntilLogged("AT+CMGF=0\r"));
    phone.faults().setSilent(false);
    // Neither echo nor result of the first command ever comes.
    EXPECT_EQ(at("AT"), QByteArray("AT\r\r\nOK\r\n"));
}

TEST_F(PhoneTest, RepliesCanBeLostTruncatedGarbledOrErrors) {
    startPhone();
    // The error applies to commands starting with AT+CMGL; AT+CMGF=0 below is answered as usual.
    phone.faults().setErrorOn("AT+CMGL");
    EXPECT_EQ(at("AT+CMGL=4"), QByteArray("AT+CMGL=4\r\r\nERROR\r\n"));
    EXPECT_EQ(at("AT+CMGF=0"), QByteArray("AT+CMGF=0\r\r\nOK\r\n"));
    phone.faults().setErrorOn({});

    // The echo of AT still arrives but its OK is lost, so ATI's echo follows it directly.
    phone.faults().loseReply();  // the next reply only
    line->write("AT\r");
    EXPECT_EQ(at("ATI"), QByteArray("AT\rATI\r\r\nSimulated phone\r\n\r\nOK\r\n"));

    // Only the first 4 bytes of AT's reply, "\r\nOK", are sent, and its closing CR LF is dropped.
    phone.faults().truncateReply(1, 4);
    line->write("AT\r");
    EXPECT_EQ(at("ATI"), QByteArray("AT\r\r\nOKATI\r\r\nSimulated phone\r\n\r\nOK\r\n"));

    phone.faults().garbleReply(1, 5);
    line->write("AT\r");
    const QByteArray garbled = line->readUntil("OK\r\n");
    // 14 bytes in all: the 3-byte echo, 5 bytes between, and the 6-byte result at the end.
    EXPECT_EQ(garbled.size(), 3 + 5 + 6);
    EXPECT_TRUE(garbled.startsWith("AT\r"));
    EXPECT_TRUE(garbled.endsWith("\r\nOK\r\n"));
}

TEST_F(PhoneTest, LineDropsAfterTheGivenBytesAndComesBack) {
    startPhone();
    phone.faults().dropAfter(5);
    line->write("ATI\r");
    // After 5 bytes the line goes dead: the 4-byte echo and one byte of the reply.
    EXPECT_EQ(line->read(5), QByteArray("ATI\r\r"));
    // Dead both ways: this command is lost as well.
    line->write("AT\r");
    // The log shows both commands reached the phone while it answered nothing.
    ASSERT_TRUE(waitUntilLogged("ATI\rAT\r"));
    phone.faults().restore();
    EXPECT_EQ(at("AT+CMGF=0"), QByteArray("AT+CMGF=0\r\r\nOK\r\n"));
}

TEST_F(PhoneTest, HangUpClosesTheDeviceAndRestoreOpensANewOne) {
    QTemporaryDir links;
    phonesim::SimulatorOptions options;
    // The link names the current device, so after the hang-up a client can reopen the same path.
    options.mainLink = links.filePath(QStringLiteral("phone"));
    startPhone(options);
    const QString first = phone.mainDevice();
    // The second argument makes the line hang up instead of going silent.
    phone.faults().dropAfter(3, true);
    line->write("AT\r");
    // The client's end reports the hang-up; bytes still in flight may be
    // lost with it, as on a real line.
    EXPECT_LE(line->read(4).size(), 3);
    EXPECT_TRUE(line->hungUp());
    phone.faults().restore();
    // Waits for the new device before reopening the link, or the client could open the old one.
    ASSERT_TRUE(waitUntil([&] { return phone.mainDevice() != first; }));
    LineClient again(options.mainLink);
    ASSERT_TRUE(again.isOpen());
    again.write("AT\r");
    EXPECT_EQ(again.readUntil("OK\r\n"), QByteArray("AT\r\r\nOK\r\n"));
}

TEST_F(PhoneTest, LineDiesAfterTheBytesThePhoneReceivedInTheMiddleOfAnUpload) {
    // Runs once going silent and once hanging up. Each round starts and stops its own phone.
    for (const bool hangUp : {false, true}) {
        SCOPED_TRACE(hangUp);
        startPhone();
        enterObex();
        walk({QStringLiteral("user")});
        const QByteArray data(10000, 'u');
        bool whole = false;
        const QByteArray first = wire::putFirst(QStringLiteral("cut.bin"), data, 4096, &whole);
        const QByteArray next = wire::putNext(data.mid(4096, 4096), false);
        // The cut falls 100 bytes into the second packet.
        phone.faults().dropAfterReceived(first.size() + 100, hangUp);
        EXPECT_EQ(code(request(first)), 0x90);
        line->write(next);
        if (hangUp) {
            EXPECT_TRUE(line->read(1).isEmpty());
            EXPECT_TRUE(line->hungUp());
        } else {
            // Nothing answers any more, though the phone takes the bytes.
            line->write("+++AT\r");
            ASSERT_TRUE(waitUntilLogged(next + "+++AT\r"));
            // Waits up to 300 ms for any reply byte.
            EXPECT_TRUE(line->read(1, 300).isEmpty());
            EXPECT_FALSE(line->hungUp());
        }
        // What came before the cut was acted on, nothing after it.
        EXPECT_EQ(readHostFile(QStringLiteral("user/cut.bin")), data.left(4096));
        // Closes the client before stopping the phone, so the next round starts with neither.
        line.reset();
        phone.stop();
    }
}

TEST_F(PhoneTest, NthReplyAndRepliesToOneKindComeLate) {
    phonesim::SimulatorOptions options;
    options.replyGapMs = 0;
    startPhone(options);
    // Holds back the second reply; the AT below gets the first, undelayed.
    phone.faults().delayReply(2, std::chrono::milliseconds(400));
    EXPECT_EQ(at("AT"), QByteArray("AT\r\r\nOK\r\n"));
    QElapsedTimer clock;
    clock.start();
    line->write("ATI\r");
    // The echo is not held back, only the reply.
    EXPECT_EQ(line->read(4), QByteArray("ATI\r"));
    EXPECT_EQ(line->readUntil("OK\r\n"), QByteArray("\r\nSimulated phone\r\n\r\nOK\r\n"));
    EXPECT_GE(clock.elapsed(), 400);

    // Given in lower case, the kind still matches the walk's SETPATH requests.
    phone.faults().delayRequests("setpath", std::chrono::milliseconds(400));
    enterObex();
    clock.restart();
    EXPECT_EQ(code(walk({QStringLiteral("mmc")})), 0xA0);
    EXPECT_GE(clock.elapsed(), 400);
}

TEST(FaultPlan, FaultsByKindMatchTheRequestsTheyName) {
    phonesim::FaultPlan plan;
    plan.delayRequests("put", std::chrono::milliseconds(300));
    plan.delayRequests("AT+CMGL", std::chrono::milliseconds(200));
    // Refuses the second PUT with 0xCD. The refusal below refuses the third request of any kind
    // with 0xC4.
    plan.refuseRequest(2, 0xCD, "PUT");
    plan.refuseRequest(3, 0xC4);
    const struct {
        const char* kind;
        int delayMs;
        int refusedWith;  // 0: carried out
    } requests[] = {
        {"CONNECT", 0, 0},  {"PUT", 300, 0}, {"GET", 0, 0xC4},  // third request of any kind
        {"PUT", 300, 0xCD},                                      // second PUT
        {"PUT", 300, 0},    {"AT+CMGL=4", 200, 0}, {"AT+CMGF=0", 0, 0},
    };
    for (const auto& r : requests) {
        plan.beginRequest(r.kind);
        // Refusals are asked for only on OBEX requests; AT kinds are checked for delay only.
        const bool isObex = !QByteArray(r.kind).startsWith("AT");
        const std::optional<quint8> refused = isObex ? plan.refusal() : std::nullopt;
        EXPECT_EQ(refused.value_or(0), r.refusedWith) << r.kind;
        EXPECT_EQ(plan.shape("reply").delay.count(), r.delayMs) << r.kind;
    }
    // Setting "PUT" replaces the delay set as "put", so kinds match whatever their case.
    plan.delayRequests("PUT", std::chrono::milliseconds(0));
    plan.beginRequest("PUT");
    EXPECT_EQ(plan.shape("reply").delay.count(), 0);
}

TEST_F(PhoneTest, RefusedObexRequestsAreNotCarriedOut) {
    startPhone();
    enterObex();
    phone.faults().refuseRequest(1, 0xC4);
    // Refused with the code asked for and the Connection Id the request gave.
    EXPECT_EQ(request(wire::setPath(QStringLiteral("user"))), wire::hex("C4 00 08 CB 63 3A 11 9B"));
    // The refusal held for one request only; the same walk now succeeds.
    EXPECT_EQ(code(walk({QStringLiteral("user")})), 0xA0);

    // The second PUT is the next packet of an upload: the upload ends and
    // leaves nothing behind; the next one goes through.
    phone.faults().refuseRequest(2, 0xCD, "PUT");
    const QByteArray data(6000, 'p');
    bool whole = false;
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("big.bin"), data, 4096, &whole))), 0x90);
    EXPECT_EQ(code(request(wire::putNext(data.mid(4096), true))), 0xCD);
    // The refused upload leaves no partial file behind.
    EXPECT_FALSE(QFileInfo::exists(hostPath(QStringLiteral("user/big.bin"))));
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("small.bin"), "s", 4096, &whole))), 0xA0);
    EXPECT_EQ(readHostFile(QStringLiteral("user/small.bin")), QByteArray("s"));
}

TEST_F(PhoneTest, CmsErrorsToTheChosenCommandAndToASendTheNetworkRefuses) {
    startPhone();
    const int before = phone.smsMessages().size();
    // The lower-case name matches the upper-case command.
    phone.faults().setCmsErrorOn("at+cmgl", 302);
    EXPECT_EQ(at("AT+CMGL=4"), QByteArray("AT+CMGL=4\r\r\n+CMS ERROR: 302\r\n"));
    EXPECT_EQ(at("AT+CMGF=0"), QByteArray("AT+CMGF=0\r\r\nOK\r\n"));

    phone.faults().setCmsErrorOn("AT+CMGS", 500);
    line->write("AT+CMGS=16\r");
    EXPECT_EQ(line->readUntil("> "), QByteArray("AT+CMGS=16\r\r\n> "));
    line->write("0011000C912410325476980000C402C834\x1A");
    // The error comes only after the PDU, not at the prompt, and nothing is stored.
    EXPECT_TRUE(line->readUntil("ERROR: 500\r\n").endsWith("\r\n+CMS ERROR: 500\r\n"));
    EXPECT_EQ(phone.smsMessages().size(), before);
}

TEST_F(PhoneTest, PduSentBeforeThePromptIsRefused) {
    phonesim::SimulatorOptions options;
    // replyGapMs of 200 ms, per the note at the end of this line.
    options.replyGapMs = 200;  // the prompt is surely not out when the PDU arrives
    startPhone(options);
    const int before = phone.smsMessages().size();
    // The command and its PDU go out in one write, ahead of the prompt.
    line->write("AT+CMGS=16\r0011000C912410325476980000C402C834\x1A");
    const QByteArray reply = line->readUntil("304\r\n");
    // The prompt still goes out, but the PDU that came before it is rejected with 304.
    EXPECT_TRUE(reply.contains("\r\n> ")) << reply.constData();
    EXPECT_TRUE(reply.endsWith("\r\n+CMS ERROR: 304\r\n")) << reply.constData();
    EXPECT_EQ(phone.smsMessages().size(), before);
}

TEST_F(PhoneTest, EchoOffFromTheStartUntilAte1) {
    phonesim::SimulatorOptions options;
    options.echoOff = true;
    startPhone(options);
    EXPECT_EQ(at("AT"), QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(at("ATZ"), QByteArray("\r\nOK\r\n"));  // the stored profile keeps it off
    EXPECT_EQ(at("AT+CMGF=0"), QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(at("ATE1"), QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(at("AT"), QByteArray("AT\r\r\nOK\r\n"));
}

TEST_F(PhoneTest, InjectedNoiseArrivesAsItIs) {
    startPhone();
    // The injected bytes reach the client unchanged, with no framing added.
    phone.inject(Line::Main, QByteArray::fromHex("00FF7E55"));
    EXPECT_EQ(line->read(4), QByteArray::fromHex("00FF7E55"));
}

TEST_F(PhoneTest, LogFileHoldsBothDirectionsInHexAndText) {
    QTemporaryDir files;
    phonesim::SimulatorOptions options;
    options.logFile = files.filePath(QStringLiteral("line.log"));
    startPhone(options);
    EXPECT_TRUE(at("AT").endsWith("OK\r\n"));
    // The phone is stopped before the log file is read.
    phone.stop();
    QFile log(options.logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Each logged line gives the direction (-> to the phone, <- from it) and the bytes in hex,
    // with a text form in which "AT." stands for 41 54 0D.
    EXPECT_TRUE(text.contains("main      -> 41 54 0D"));
    EXPECT_TRUE(text.contains("AT."));
    EXPECT_TRUE(text.contains("main      <- 0D 0A 4F 4B 0D 0A"));
}
