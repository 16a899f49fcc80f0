// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <optional>

#include "installer_frames.h"
#include "line_protocol.h"

// The phone's installer line: folder creation and files written in blocks
// into the phone's internal file system (kept under the same host folder as
// the memories), go offline and restart.
namespace phonesim {

class PhoneStorage;

class InstallerLine : public LineProtocol {
public:
    explicit InstallerLine(PhoneStorage& storage);

    void receive(const QByteArray& bytes, ReplySink& sink, Clock::time_point now) override;
    int restarts() const { return restartCount.load(); }
    // A phone that takes "go offline" and then answers nothing more, until
    // this is switched off again.
    void setSilentAfterGoOffline(bool silent);

private:
    struct Upload {
        QString hostPath;
        QByteArray data;
        qint64 size = 0;
        int sequence = 0;
        bool complete = false;
    };

    // The payload of the reply; empty for no reply.
    QByteArray handle(const QByteArray& request);
    QByteArray makeFolder(const QByteArray& request);
    QByteArray writeFirst(const QByteArray& request);
    QByteArray writeNext(const QByteArray& request);
    QByteArray writeReply(quint8 status, int sequence);
    QByteArray storeIfComplete(int sequence);
    std::optional<QStringList> parsePath(const QByteArray& text) const;

    PhoneStorage& storage;
    installer::FrameDecoder decoder;
    std::optional<Upload> upload;
    std::atomic<int> restartCount{0};
    std::atomic<bool> silentAfterGoOffline{false};
    std::atomic<bool> wentSilent{false};
};

}  // namespace phonesim
