// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/chyba.h"
#include "link/serial_channel.h"
#include "support/pty_pair.h"
#include "support/pty_scripted_peer.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <poll.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// Members are declared pty, peer, channel, so the pseudo-terminal exists before the constructor
// body reads programSide(), and the channel is destroyed before the pseudo-terminal it is open on.
struct ChannelOnPty {
    explicit ChannelOnPty(SerialChannel::Kind kind, BaudRate rate = BaudRate::br115200) : channel(kind) {
        channel.Port = pty.programSide();
        channel.baudRate = rate;
        channel.Open();
    }
    PtyPair pty;
    PtyScriptedPeer peer{pty.peerFd()};
    SerialChannel channel;
};

// All 256 byte values in ascending order, built once by an immediately invoked lambda, so that one
// write shows no value, zero and CR included, is dropped or changed on the line.
const QByteArray everyByteValue = [] {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}();

}  // namespace

// Each of the four rates must round-trip from number to enum and back, and have its caption; any
// other number, zero and negatives included, falls back to 14400.
TEST(BaudRate, FourSpeedsAndFallBack) {
    const struct {
        int number;
        BaudRate rate;
        const char* text;
    } rows[] = {{14400, BaudRate::br14400, "14400 Bd"},
                {115200, BaudRate::br115200, "115200 Bd"},
                {128000, BaudRate::br128000, "128000 Bd"},
                {256000, BaudRate::br256000, "256000 Bd"}};
    for (const auto& row : rows) {
        EXPECT_EQ(BaudRateFromNumber(row.number), row.rate);
        EXPECT_EQ(BaudRateNumber(row.rate), row.number);
        EXPECT_EQ(BaudRateText(row.rate), QString::fromLatin1(row.text));
    }
    for (int other : {0, 9600, 19200, -1, 230400})
        EXPECT_EQ(BaudRateFromNumber(other), BaudRate::br14400) << other;
}

// The 259 awaited bytes are the 256 of everyByteValue plus the 3 of "AT\r"; the loop also shows
// that a second Open or Close does no harm and that a closed channel opens again.
TEST(SerialChannel, OpensAPseudoTerminalByPathAtEverySpeedAndPassesEveryByteValue) {
    for (BaudRate rate : {BaudRate::br14400, BaudRate::br115200, BaudRate::br128000, BaudRate::br256000}) {
        SCOPED_TRACE(BaudRateNumber(rate));
        ChannelOnPty line(SerialChannel::Kind::Main, rate);
        ASSERT_TRUE(line.channel.Connected());
        line.channel.Write(everyByteValue);
        line.channel.WriteStr("AT\r");
        EXPECT_TRUE(waitUntil([&] { return line.peer.received().size() == 259; }));
        EXPECT_EQ(line.peer.received(), everyByteValue + "AT\r");
        line.channel.Open();  // already open: nothing happens
        EXPECT_TRUE(line.channel.Connected());
        line.channel.Close();
        EXPECT_FALSE(line.channel.Connected());
        line.channel.Close();
        line.channel.Open();  // and it opens again
        EXPECT_TRUE(line.channel.Connected());
    }
}

// A failed Open must throw a Chyba that names the port and leave the channel closed; writes then
// throw, while reads return 0 and empty the buffer they are given rather than leave its old
// content.
TEST(SerialChannel, OpenFailureThrowsWithThePortName) {
    SerialChannel channel(SerialChannel::Kind::Main);
    channel.Port = QStringLiteral("/dev/ttyNoSuchPort7");
    try {
        channel.Open();
        FAIL() << "opened a port that does not exist";
    } catch (const Chyba& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("/dev/ttyNoSuchPort7"))) << error.message().toStdString();
    }
    EXPECT_FALSE(channel.Connected());
    EXPECT_THROW(channel.WriteStr("AT\r"), Chyba);
    QByteArray s = "stale";
    EXPECT_EQ(channel.ReadStr(s, 10), 0);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(channel.InputCount(), 0);
}

TEST(SerialChannel, ReceiveEventCountsWaitingBytesAndUnreadBytesStayBuffered) {
    ChannelOnPty line(SerialChannel::Kind::Main);
    QSignalSpy events(&line.channel, &SerialChannel::OnRxChar);
    // The length 7 is passed explicitly because the reply holds zero bytes, at which construction
    // from a C string would stop.
    const QByteArray reply("\xA0\x00\x05OK\x00\x00", 7);
    line.peer.send(reply);
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    // The event's argument is the number of bytes waiting in total, not the number new since the
    // last event.
    EXPECT_EQ(events.last().at(0).toInt(), 7);

    // A count of 0 (the watchdog's call) reads nothing and leaves the bytes.
    QByteArray s = "stale";
    EXPECT_EQ(line.channel.ReadStr(s, 0), 0);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(line.channel.InputCount(), 7);

    // Nothing was read: the next event reports the old and the new bytes.
    events.clear();
    line.peer.send("\r\n");
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    // 9 is the 7 bytes left unread plus the 2 of "\r\n".
    EXPECT_EQ(events.last().at(0).toInt(), 9);
    EXPECT_EQ(line.channel.ReadStr(s, 9), 9);
    EXPECT_EQ(s, reply + "\r\n");  // the zero bytes keep their place
    EXPECT_EQ(line.channel.InputCount(), 0);
}

// The same 14-byte reply comes as 5 bytes and then 9; a Transfer read of 14 goes on waiting until
// all 14 are in, while a Main read returns only the 5 it had counted.
TEST(SerialChannel, TransferChannelWaitsForTheRestOfAReplyTheMainChannelDoesNot) {
    const QByteArray firstResponse = QByteArray::fromHex("900FFBCB633A119BC30000100048");  // 14 bytes
    for (auto kind : {SerialChannel::Kind::Transfer, SerialChannel::Kind::Main}) {
        ChannelOnPty line(kind);
        line.peer.send(firstResponse.left(5));
        ASSERT_TRUE(waitUntil([&] { return line.channel.InputCount() == 5; }));
        // Sent before ReadStr starts, so the two kinds differ only in whether the read waits for
        // more.
        line.peer.send(firstResponse.mid(5));  // on the line before the read starts
        QByteArray s;
        const int read = line.channel.ReadStr(s, 14);
        if (kind == SerialChannel::Kind::Transfer) {
            EXPECT_EQ(read, 14);
            EXPECT_EQ(s, firstResponse);
        } else {
            EXPECT_EQ(read, 5);
            EXPECT_EQ(s, firstResponse.left(5));
        }
    }
}

// Only 3 of the 14 requested bytes ever arrive; the Transfer read must give up once the line is
// silent, return those 3, and emit no OnRxChar while it reads.
TEST(SerialChannel, TransferReadReturnsWhatCameWhenTheLineFallsSilent) {
    ChannelOnPty line(SerialChannel::Kind::Transfer);
    QSignalSpy events(&line.channel, &SerialChannel::OnRxChar);
    line.peer.send(QByteArray::fromHex("A00003"));
    ASSERT_TRUE(waitUntil([&] { return line.channel.InputCount() == 3; }));
    events.clear();
    QByteArray s;
    EXPECT_EQ(line.channel.ReadStr(s, 14), 3);
    EXPECT_EQ(s, QByteArray::fromHex("A00003"));
    EXPECT_TRUE(events.isEmpty());
}

// Closing the peer end stands for a pulled cable: LineLost must fire exactly once and leave the
// channel closed.
TEST(SerialChannel, PulledCableClosesTheChannelAndSaysSo) {
    PtyPair pty;
    SerialChannel channel(SerialChannel::Kind::Main);
    channel.Port = pty.programSide();
    channel.Open();
    QSignalSpy lost(&channel, &SerialChannel::LineLost);
    pty.closePeer();
    EXPECT_TRUE(waitUntil([&] { return !lost.isEmpty(); }));
    EXPECT_FALSE(channel.Connected());
    EXPECT_EQ(lost.size(), 1);
}

namespace {

// Reads what is waiting on the phone's side, without blocking.
QByteArray readWaiting(int fd) {
    QByteArray got;
    char buffer[4096];
    // A poll timeout of 0 returns at once; reading goes on in 4096-byte chunks while input waits
    // and stops on an empty or failed read, so callers poll again as the sender refills the line.
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    return got;
}

}  // namespace

// A write returns at once, with what the line has not taken yet queued; the
// event loop hands it over as the far side reads, every byte in order.
TEST(SerialChannel, WritesAreQueuedAndDrainedByTheEventLoop) {
    PtyPair pty;
    SerialChannel channel(SerialChannel::Kind::Main);
    channel.Port = pty.programSide();
    channel.Open();
    QSignalSpy drained(&channel, &SerialChannel::Drained);
    // More than a pseudo-terminal holds while nobody reads.
    QByteArray packet;
    // 1024 copies of 256 bytes is 262144 bytes, enough that part stays queued in the channel after
    // Write returns.
    for (int i = 0; i < 1024; ++i)
        packet += everyByteValue;
    channel.Write(packet);
    EXPECT_GT(channel.OutputPending(), 0);
    EXPECT_TRUE(drained.isEmpty());

    QByteArray received;
    // The peer side is read inside the predicate, which keeps the line taking bytes while the
    // channel drains its queue.
    ASSERT_TRUE(waitUntil([&] {
        received += readWaiting(pty.peerFd());
        return received.size() >= packet.size();
    }));
    EXPECT_EQ(received, packet);
    EXPECT_TRUE(waitUntil([&] { return channel.OutputPending() == 0 && !drained.isEmpty(); }));
}

// A write that can no longer reach the line ends it, through the channel's
// one signal for a lost line.
TEST(SerialChannel, QueuedBytesTheLineCannotTakeLoseTheLine) {
    PtyPair pty;
    SerialChannel channel(SerialChannel::Kind::Main);
    channel.Port = pty.programSide();
    channel.Open();
    QSignalSpy lost(&channel, &SerialChannel::LineLost);
    // A mebibyte cannot all enter the pseudo-terminal, so bytes are still queued when the peer
    // closes; losing the line must discard them too, leaving OutputPending at 0.
    channel.Write(QByteArray(1 << 20, 'x'));
    ASSERT_GT(channel.OutputPending(), 0);
    pty.closePeer();
    EXPECT_TRUE(waitUntil([&] { return !lost.isEmpty(); }));
    EXPECT_FALSE(channel.Connected());
    EXPECT_EQ(channel.OutputPending(), 0);
}
