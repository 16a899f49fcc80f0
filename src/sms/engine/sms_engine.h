// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/codec/at_reply_reader.h"
#include "sms/codec/sms_rows.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class SerialChannel;

// The status classes of the phone's message store, as AT+CMGL numbers them
// in PDU mode.
enum class SmsStatusFilter { ReceivedUnread = 0, ReceivedRead = 1, StoredUnsent = 2, StoredSent = 3, All = 4 };

// A message to send, with its fields already checked.
struct SmsOutgoing {
    QString number;         // 12 digits, international, without "+"
    QString text;           // any length: a long text goes as concatenated parts
    QString validity;       // the relative validity octet, two hex digits
    bool deliveryReport = false;
    QString serviceCentre;  // "+" and digits; empty: the phone's own setting stands
};

// Reads, sends and deletes messages with AT commands in PDU mode. Every
// command waits for its whole answer (the final result line, or the "> "
// prompt of AT+CMGS) before the next is written, each within a time limit
// that starts again whenever the phone sends something. An operation ends
// exactly once: with listRead, sent or removed, or with failed; finished
// follows either way. The owner of the line hands every received byte to
// received(); bytes while nothing runs are late answers and are dropped.
class SmsEngine : public QObject {
    Q_OBJECT
public:
    explicit SmsEngine(SerialChannel& channel, QObject* parent = nullptr);
    ~SmsEngine() override;

    // How long the phone may stay silent: after a command, while waiting for
    // the prompt, and after a message's PDU (the phone waits for the network).
    struct Limits {
        int commandMs = 5000;
        int promptMs = 5000;
        int sendMs = 30000;
    };
    Limits limits;

    bool busy() const { return !steps.isEmpty(); }

    // "AT+CMGF=0", then "AT+CMGL=" with the status digit.
    void readList(SmsStatusFilter filter);
    // "AT+CMGF=0", the service centre when one is given, then for each part
    // "AT+CMGS=" with its length, the prompt, its PDU and Ctrl-Z, and the
    // phone's "+CMGS: n" with "OK". Refused texts (more than 255 parts) fail
    // at once, before anything is written.
    void send(const SmsOutgoing& message);
    // "AT+CMGD=" for each index, in order.
    //
    // An operation asked for while another runs is refused with failed (and
    // no finished of its own).
    void remove(const QList<int>& indexes);

    void received(const QByteArray& bytes);

    // Runs the event loop until the running operation has ended.
    void waitUntilFinished();

Q_SIGNALS:
    void listRead(const QList<SmsRow>& rows);
    void sent(int parts);
    void removed();
    void failed(const QString& message);
    void finished();

private:
    enum class Expect { Result, Prompt, SendResult };
    struct Step {
        QByteArray bytes;  // what is written: a command line, or a PDU with Ctrl-Z
        QByteArray echo;   // the line the phone repeats
        Expect expect = Expect::Result;
    };
    enum class Operation { None, List, Send, Delete };

    bool refuseWhenBusy();
    void begin(Operation operation, QList<Step> plan);
    void writeNextStep();
    void stepAnswered();
    void silenceExpired();
    void fail(const QString& message);
    void end();
    int limitOf(Expect expect) const;
    QString commandName(const Step& step) const;

    SerialChannel& channel;
    AtReplyReader reader;
    QTimer silence;
    Operation operation = Operation::None;
    QList<Step> steps;  // the one being answered first
    QByteArray listing;
    int partsSent = 0;
};
