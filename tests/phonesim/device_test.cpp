// SPDX-License-Identifier: GPL-3.0-or-later
// Serving a device that exists already, such as a serial port with a
// null-modem cable: here the far end of a pseudo-terminal the test owns.
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "phonesim/lib/phone_simulator.h"

TEST(PhoneOnADevice, ServesAnExistingDevice) {
    // The test keeps the master side of a pseudo-terminal. grantpt, unlockpt and ptsname_r give
    // the path of the slave side, which the simulator opens as its main device.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    char name[128] = {};
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);

    QTemporaryDir folder;
    phonesim::SimulatorOptions options;
    options.root = folder.path();
    options.mainDevice = QString::fromLocal8Bit(name);
    // With no installer line asked for, installerDevice() stays empty.
    options.installerLine = false;
    phonesim::PhoneSimulator phone;
    QString error;
    ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
    EXPECT_EQ(phone.mainDevice(), options.mainDevice);
    EXPECT_TRUE(phone.installerDevice().isEmpty());

    ASSERT_EQ(::write(master, "AT\r", 3), 3);
    QByteArray reply;
    QDeadlineTimer deadline(10000);
    // Reads until OK or 10 s have passed. poll waits only for the time left, and a timeout, error
    // or end of file stops the loop, leaving the comparison below to fail on what was read.
    while (!reply.endsWith("OK\r\n") && !deadline.hasExpired()) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        reply.append(buffer, n);
    }
    EXPECT_EQ(reply, QByteArray("AT\r\r\nOK\r\n"));
    phone.stop();
    ::close(master);
}
