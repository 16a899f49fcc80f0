// Faults on demand and the byte log.
#include <QFile>
#include <QTemporaryDir>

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
    phone.faults().setErrorOn("AT+CMGL");
    EXPECT_EQ(at("AT+CMGL=4"), QByteArray("AT+CMGL=4\r\r\nERROR\r\n"));
    EXPECT_EQ(at("AT+CMGF=0"), QByteArray("AT+CMGF=0\r\r\nOK\r\n"));
    phone.faults().setErrorOn({});

    phone.faults().loseReply();  // the next reply only
    line->write("AT\r");
    EXPECT_EQ(at("ATI"), QByteArray("AT\rATI\r\r\nSimulated phone\r\n\r\nOK\r\n"));

    phone.faults().truncateReply(1, 4);
    line->write("AT\r");
    EXPECT_EQ(at("ATI"), QByteArray("AT\r\r\nOKATI\r\r\nSimulated phone\r\n\r\nOK\r\n"));

    phone.faults().garbleReply(1, 5);
    line->write("AT\r");
    const QByteArray garbled = line->readUntil("OK\r\n");
    EXPECT_EQ(garbled.size(), 3 + 5 + 6);
    EXPECT_TRUE(garbled.startsWith("AT\r"));
    EXPECT_TRUE(garbled.endsWith("\r\nOK\r\n"));
}

TEST_F(PhoneTest, LineDropsAfterTheGivenBytesAndComesBack) {
    startPhone();
    phone.faults().dropAfter(5);
    line->write("ATI\r");
    EXPECT_EQ(line->read(5), QByteArray("ATI\r\r"));
    // Dead both ways: this command is lost as well.
    line->write("AT\r");
    ASSERT_TRUE(waitUntilLogged("ATI\rAT\r"));
    phone.faults().restore();
    EXPECT_EQ(at("AT+CMGF=0"), QByteArray("AT+CMGF=0\r\r\nOK\r\n"));
}

TEST_F(PhoneTest, HangUpClosesTheDeviceAndRestoreOpensANewOne) {
    QTemporaryDir links;
    phonesim::SimulatorOptions options;
    options.mainLink = links.filePath(QStringLiteral("phone"));
    startPhone(options);
    const QString first = phone.mainDevice();
    phone.faults().dropAfter(3, true);
    line->write("AT\r");
    // The client's end reports the hang-up; bytes still in flight may be
    // lost with it, as on a real line.
    EXPECT_LE(line->read(4).size(), 3);
    EXPECT_TRUE(line->hungUp());
    phone.faults().restore();
    ASSERT_TRUE(waitUntil([&] { return phone.mainDevice() != first; }));
    LineClient again(options.mainLink);
    ASSERT_TRUE(again.isOpen());
    again.write("AT\r");
    EXPECT_EQ(again.readUntil("OK\r\n"), QByteArray("AT\r\r\nOK\r\n"));
}

TEST_F(PhoneTest, InjectedNoiseArrivesAsItIs) {
    startPhone();
    phone.inject(Line::Main, QByteArray::fromHex("00FF7E55"));
    EXPECT_EQ(line->read(4), QByteArray::fromHex("00FF7E55"));
}

TEST_F(PhoneTest, LogFileHoldsBothDirectionsInHexAndText) {
    QTemporaryDir files;
    phonesim::SimulatorOptions options;
    options.logFile = files.filePath(QStringLiteral("line.log"));
    startPhone(options);
    EXPECT_TRUE(at("AT").endsWith("OK\r\n"));
    phone.stop();
    QFile log(options.logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("main      -> 41 54 0D"));
    EXPECT_TRUE(text.contains("AT."));
    EXPECT_TRUE(text.contains("main      <- 0D 0A 4F 4B 0D 0A"));
}
