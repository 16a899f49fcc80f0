// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <optional>

// The phone's message store: numbered slots holding a PDU and its status, as
// AT+CMGL lists them. Used from the line's thread and read by tests, hence
// the lock.
namespace phonesim {

enum class SmsStatus { ReceivedUnread = 0, ReceivedRead = 1, StoredUnsent = 2, StoredSent = 3 };

struct SmsMessage {
    int index = 0;
    SmsStatus status = SmsStatus::ReceivedRead;
    QByteArray pdu;  // hex, service-centre field first
};

class SmsStore {
public:
    static constexpr int Capacity = 150;

    SmsStore() = default;
    explicit SmsStore(QList<SmsMessage> messages);

    // Reads the text format: one message a line, "<index> <status> <PDU>",
    // status 0 received unread, 1 received read, 2 stored unsent, 3 stored
    // sent; blank lines and lines starting with '#' are skipped.
    static std::optional<QList<SmsMessage>> parse(const QByteArray& text, QString* error);
    static std::optional<QList<SmsMessage>> load(const QString& path, QString* error);

    QList<SmsMessage> messages() const;
    // Messages of one status (4: all) by index; listing received unread ones
    // marks them read, as AT+CMGL does.
    QList<SmsMessage> list(int status);
    std::optional<SmsMessage> read(int index);
    // Stores a message in the first free slot; the index, or -1 when full.
    int add(SmsStatus status, const QByteArray& pdu);
    bool remove(int index);
    // AT+CMGD's delete flags 1 to 4: read; read and sent; read, sent and
    // unsent; all.
    void removeByFlag(int flag);
    int count() const;

private:
    mutable QMutex mutex;
    QList<SmsMessage> store;  // sorted by index
};

}  // namespace phonesim
