#pragma once
// The SMS engine on a real pseudo-terminal with the simulated phone on the
// other end, at each line setting the program meets.
#include "link/serial_channel.h"
#include "phonesim/lib/phone_simulator.h"
#include "phonesim/lib/sms_pdu.h"
#include "sms/engine/sms_engine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

struct LineSetting {
    const char* name;
    int baud;      // 0: unpaced
    bool echoOff;  // the phone does not repeat command lines
};

inline const LineSetting LineSettings[] = {
    {"unpaced", 0, false},
    {"baud115200", 115200, false},
    {"baud14400", 14400, false},
    {"echoOff", 0, true},
};

inline void PrintTo(const LineSetting& setting, std::ostream* out) { *out << setting.name; }
inline std::string LineSettingName(const ::testing::TestParamInfo<LineSetting>& info) { return info.param.name; }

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
