// SPDX-License-Identifier: GPL-3.0-or-later
// The client the phone is made for opens its line with QSerialPort, sets a
// custom speed and modem lines, closes it and opens it again.
#include <QSerialPort>

#include "phone_fixture.h"

TEST_F(PhoneTest, SerialPortClientsOpenSetUpAndReopenTheLine) {
    startPhone();
    line.reset();
    for (const int speed : {115200, 256000, 14400}) {
        SCOPED_TRACE(speed);
        QSerialPort port(phone.mainDevice());
        ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
        port.setBaudRate(speed);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        port.setDataTerminalReady(true);
        port.setRequestToSend(false);
        port.setDataTerminalReady(false);
        port.write("+++");
        port.write("AT^SQWE=0\r");
        QByteArray reply;
        ASSERT_TRUE(waitUntil([&] {
            reply += port.readAll();
            return reply.endsWith("OK\r\n");
        }));
        EXPECT_EQ(reply, QByteArray("AT^SQWE=0\r\r\nOK\r\n"));
        port.close();
    }
}
