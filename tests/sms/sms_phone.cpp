// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms_phone.h"

#include "support/wait.h"

#include <QFile>

namespace {
// Milliseconds; run waits twice this long for an operation to finish.
constexpr int Generous = 30000;
}

// Every PDU built here has the same service centre and timestamp, so tests vary only sender, body,
// coding and part.
QByteArray ReceivedPdu(const QString& sender, const QString& body, bool ucs2,
                       std::optional<phonesim::sms::Concatenation> part) {
    return phonesim::sms::deliverPdu(QStringLiteral("+420603052000"), sender,
                                     QDateTime(QDate(2026, 12, 3), QTime(12, 0, 10)), 4,
                                     phonesim::sms::Text{body, ucs2, part});
}

void SmsPhoneTest::startPhone(const QList<StoredSms>& messages) {
    ASSERT_TRUE(folder.isValid());
    phonesim::SimulatorOptions options;
    options.root = folder.filePath("phone");
    options.baud = GetParam().baud;
    options.installerLine = false;
    options.echoOff = GetParam().echoOff;
    // Without messages no store file is named and the phone keeps its default store, whose
    // contents the engine tests count on.
    if (!messages.isEmpty()) {
        options.smsFile = folder.filePath("store.txt");
        QFile file(options.smsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const StoredSms& m : messages)
            file.write(QByteArray::number(m.index) + ' ' + QByteArray::number(m.status) + ' ' + m.pdu + '\n');
    }
    QString error;
    ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
    // The channel opens the phone's main device; each received chunk is read at once and handed to
    // the engine, which parses the answers.
    channel.Port = phone.mainDevice();
    channel.baudRate = BaudRate::br115200;
    channel.Open();
    engine = std::make_unique<SmsEngine>(channel);
    QObject::connect(&channel, &SerialChannel::OnRxChar, engine.get(), [this](int count) {
        QByteArray bytes;
        channel.ReadStr(bytes, count);
        engine->received(bytes);
    });
    // Every signal is recorded, so tests can check listings, failure texts, part counts and
    // removals after the operation.
    QObject::connect(engine.get(), &SmsEngine::listRead, [this](const QList<SmsRow>& rows) { lists << rows; });
    QObject::connect(engine.get(), &SmsEngine::failed, [this](const QString& message) { failures << message; });
    QObject::connect(engine.get(), &SmsEngine::sent, [this](int parts) { sentParts << parts; });
    QObject::connect(engine.get(), &SmsEngine::removed, [this] { ++removals; });
}

void SmsPhoneTest::run(const std::function<void()>& start) {
    bool done = false;
    // Connecting before start() catches an operation that finishes at once; disconnecting
    // afterwards keeps later emissions from writing to this call's local flag.
    const auto connection = QObject::connect(engine.get(), &SmsEngine::finished, [&] { done = true; });
    start();
    EXPECT_TRUE(waitUntil([&] { return done; }, 2 * Generous));
    QObject::disconnect(connection);
}

std::optional<QList<SmsRow>> SmsPhoneTest::list(SmsStatusFilter filter) {
    const qsizetype before = lists.size();
    run([&] { engine->readList(filter); });
    // No new list means the read failed, and its reason is then in failures.
    if (lists.size() == before)
        return std::nullopt;
    return lists.last();
}

QList<int> SmsPhoneTest::listedIndexes(SmsStatusFilter filter) {
    QList<int> indexes;
    for (const SmsRow& row : list(filter).value_or(QList<SmsRow>{}))
        indexes += row.indexes;
    return indexes;
}
