// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SMS engine on a real pseudo-terminal with the simulated phone on the
// other end, at each line setting the program meets.
#include "link/serial_channel.h"
#include "phonesim/lib/phone_simulator.h"
#include "phonesim/lib/sms_pdu.h"
#include "sms/engine/sms_engine.h"
#include "support/line_settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// One message of a store file: "<index> <status> <PDU>".
struct StoredSms {
    int index;
    int status;
    QByteArray pdu;
};

class SmsPhoneTest : public ::testing::TestWithParam<LineSetting> {
protected:
    // Starts the phone (with the default store unless messages are given),
    // opens the line and hands every received byte to the engine.
    void startPhone(const QList<StoredSms>& messages = {});

    // Runs one engine operation to its end; the rows of a listing, the
    // failure text of a failed operation.
    void run(const std::function<void()>& start);
    std::optional<QList<SmsRow>> list(SmsStatusFilter filter);
    QList<int> listedIndexes(SmsStatusFilter filter);

    QTemporaryDir folder;
    phonesim::PhoneSimulator phone;
    SerialChannel channel{SerialChannel::Kind::Main};
    std::unique_ptr<SmsEngine> engine;
    QList<QList<SmsRow>> lists;
    QStringList failures;
    QList<int> sentParts;
    int removals = 0;
};

QByteArray ReceivedPdu(const QString& sender, const QString& body, bool ucs2 = false,
                       std::optional<phonesim::sms::Concatenation> part = {});
