// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/serial_channel.h"
#include "sms/engine/sms_engine.h"

#include <QList>
#include <functional>

struct CliContext;

// The phone's message store over the main port, for the `telvorin sms`
// commands: opens the port, leaves any file mode the phone was left in, and
// runs one engine operation at a time to its end. A failure throws Chyba
// with the engine's one-line message.
class SmsSession {
public:
    explicit SmsSession(const CliContext& context);

    QList<SmsRow> list(SmsStatusFilter filter);
    // The number of parts sent.
    int send(const SmsOutgoing& message);
    void remove(const QList<int>& indexes);

private:
    void run(const std::function<void()>& start);

    SerialChannel channel{SerialChannel::Kind::Main};
    SmsEngine engine{channel};
    QList<SmsRow> rows;
    int parts = 0;
};

// "unread", "read", "unsent", "sent" or "all"; UsageError for anything else.
SmsStatusFilter SmsStatusOfName(const QString& name);
