// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "line_client.h"
#include "support/wait.h"
#include "phonesim/lib/phone_simulator.h"

// A phone on its pseudo-terminals with a fresh folder of its own, and the
// client's end of its main line.
class PhoneTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the phone; the folder is the fixture's unless options name one.
    void startPhone(phonesim::SimulatorOptions options = {});
    // Paths in the fixture's folder, which is the phone's unless options
    // named another.
    QString hostPath(const QString& relative) const;
    void writeHostFile(const QString& relative, const QByteArray& data) const;
    QByteArray readHostFile(const QString& relative) const;

    // Sends an AT command line; returns everything up to its final result.
    QByteArray at(const QByteArray& command);
    // "+++", "AT^SQWE=0", "AT^SQWE=3" and CONNECT, as the program opens a
    // session; the CONNECT response.
    QByteArray enterObex(quint16 maxPacket = 0x4006);
    QByteArray request(const QByteArray& packet);
    // A GET and its GET continue requests until the final response.
    QList<QByteArray> getAll(const QByteArray& first);
    QByteArray walk(const QStringList& folders);  // SETPATHs; the last response
    // Waits until the phone has taken these bytes off its main line.
    bool waitUntilLogged(const QByteArray& received);

    QTemporaryDir folder;
    phonesim::PhoneSimulator phone;
    std::unique_ptr<LineClient> line;
};

quint8 code(const QByteArray& response);
