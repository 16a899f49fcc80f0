// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms_session.h"

#include "cli/lib/cli_context.h"
#include "cli/lib/usage_error.h"
#include "common/chyba.h"

#include <QThread>

namespace {

// The phone takes "+++" as the way out of its file mode only when the line
// is quiet after it; in AT mode it ignores it.
constexpr unsigned long EscapeGuardMs = 20;

}  // namespace

// The port gets its name and speed before Open, and the handlers are connected before "+++" is
// written, so every reply already reaches the engine.
SmsSession::SmsSession(const CliContext& context) {
    context.applyTo(channel);
    channel.Open();
    // Each arrival of count bytes is read from the port and handed to the engine; the engine is
    // the context object, so the handler ends with it.
    QObject::connect(&channel, &SerialChannel::OnRxChar, &engine, [this](int count) {
        QByteArray bytes;
        channel.ReadStr(bytes, count);
        engine.received(bytes);
    });
    // rows and parts are filled only by these handlers; list and send reset them before each
    // operation so no earlier result is returned.
    QObject::connect(&engine, &SmsEngine::listRead, &engine, [this](const QList<SmsRow>& read) { rows = read; });
    QObject::connect(&engine, &SmsEngine::sent, &engine, [this](int sent) { parts = sent; });
    // Written on every session; the pause gives the phone the quiet line it needs after "+++"
    // before the first command.
    channel.WriteStr("+++");
    QThread::msleep(EscapeGuardMs);
}

// The failure handler is connected for this one operation only and is removed after the wait, so
// it never writes to the local of a call that has returned.
void SmsSession::run(const std::function<void()>& start) {
    QString failure;
    const auto connection =
        QObject::connect(&engine, &SmsEngine::failed, &engine, [&](const QString& message) { failure = message; });
    start();
    engine.waitUntilFinished();
    QObject::disconnect(connection);
    // A failed signal with an empty message is not treated as a failure.
    if (!failure.isEmpty())
        throw Chyba(failure);
}

QList<SmsRow> SmsSession::list(SmsStatusFilter filter) {
    // Cleared first so that a call whose list signal never comes returns an empty list, not the
    // previous one.
    rows.clear();
    run([&] { engine.readList(filter); });
    return rows;
}

int SmsSession::send(const SmsOutgoing& message) {
    // Reset so the count reflects this send only; it stays 0 if the sent signal never comes.
    parts = 0;
    run([&] { engine.send(message); });
    return parts;
}

void SmsSession::remove(const QList<int>& indexes) {
    run([&] { engine.remove(indexes); });
}

// The match is exact and case-sensitive, so "Unread" is a usage error.
SmsStatusFilter SmsStatusOfName(const QString& name) {
    const struct {
        const char* name;
        SmsStatusFilter filter;
    } names[] = {{"unread", SmsStatusFilter::ReceivedUnread}, {"read", SmsStatusFilter::ReceivedRead},
                 {"unsent", SmsStatusFilter::StoredUnsent},   {"sent", SmsStatusFilter::StoredSent},
                 {"all", SmsStatusFilter::All}};
    for (const auto& n : names)
        if (name == QLatin1String(n.name))
            return n.filter;
    throw UsageError(QStringLiteral("--status must be unread, read, unsent, sent or all, not '%1'").arg(name));
}
