// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "obex_wire.h"

quint8 code(const QByteArray& response) {
    // An empty response, as after a read that got nothing, gives 0. That ends getAll's loop.
    return response.isEmpty() ? 0 : quint8(response[0]);
}

void PhoneTest::TearDown() {
    line.reset();
    phone.stop();
}

void PhoneTest::startPhone(phonesim::SimulatorOptions options) {
    // An empty root makes the phone serve the fixture's temporary folder, which is what hostPath()
    // works in.
    if (options.root.isEmpty())
        options.root = folder.path();
    QString error;
    // An ASSERT in a void helper returns only from the helper. The calling test goes on unless it
    // checks for fatal failures.
    ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
    line = std::make_unique<LineClient>(phone.mainDevice());
    ASSERT_TRUE(line->isOpen());
}

QString PhoneTest::hostPath(const QString& relative) const {
    return folder.path() + u'/' + relative;
}

void PhoneTest::writeHostFile(const QString& relative, const QByteArray& data) const {
    const QString path = hostPath(relative);
    // Parent folders are created first, so "mmc/sixteen.bin" also creates "mmc".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray PhoneTest::readHostFile(const QString& relative) const {
    QFile file(hostPath(relative));
    // A missing or unreadable file gives an empty array, just like an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray PhoneTest::at(const QByteArray& command) {
    line->write(command + '\r');
    QByteArray reply;
    for (;;) {
        // Each piece is one line, waited for up to 10 s. With echo on, "AT^SQWE=0\r\r\n" comes
        // first and is kept, and the loop goes on to "OK\r\n".
        const QByteArray piece = line->readUntil("\r\n", 10000);
        // A timeout or a partial line ends the reply as it stands, without a final result.
        if (piece.isEmpty() || !piece.endsWith("\r\n"))
            return reply + piece;
        reply += piece;
        if (piece == "OK\r\n" || piece.endsWith("ERROR\r\n") || piece.contains("ERROR:"))
            return reply;
    }
}

QByteArray PhoneTest::enterObex(quint16 maxPacket) {
    // "+++" has no carriage return and gets no wait for a reply before the next command.
    line->write("+++");
    EXPECT_TRUE(at("AT^SQWE=0").endsWith("OK\r\n"));
    EXPECT_TRUE(at("AT^SQWE=3").endsWith("OK\r\n"));
    return request(wire::connect(maxPacket));
}

QByteArray PhoneTest::request(const QByteArray& packet) {
    line->write(packet);
    return line->obexResponse();
}

QList<QByteArray> PhoneTest::getAll(const QByteArray& first) {
    QList<QByteArray> packets{request(first)};
    // Any code other than 0x90 ends the loop, including 0 for no response; the 10000-packet cap
    // stops a phone that never finishes.
    while (code(packets.last()) == 0x90 && packets.size() < 10000)
        packets.append(request(wire::getContinue()));
    return packets;
}

QByteArray PhoneTest::walk(const QStringList& folders) {
    QByteArray last;
    // An empty list sends nothing and returns an empty array.
    for (const QString& name : folders)
        last = request(wire::setPath(name));
    return last;
}

bool PhoneTest::waitUntilLogged(const QByteArray& received) {
    return waitUntil([&] {
        return phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone).contains(received);
    });
}
