// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "installer/codec/brew_frame.h"
#include "installer/codec/brew_requests.h"
#include "link/serial_channel.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

class InstallerView;

// One installation on the installer line: a Java archive and its descriptor
// into the games or applications folder, or a theme into the themes folder,
// block by block, each block after the phone accepted the one before; then
// the closing question, "go offline" and the restart. Replies come from the
// port's receive notification and from the 50 ms poll of Timer1, which also
// gives up when the phone stays silent.
class InstallerSession : public QObject {
    Q_OBJECT
public:
    enum class Stage {
        Idle, ThemeFolder, UserFolder, Archive, Descriptor, Theme, Question, OfflineSent, Restarting, Ended
    };

    static constexpr std::chrono::milliseconds PollInterval{50};
    // About 2.5 s without a reply.
    static constexpr int MaxIdleTicks = 50;
    // The largest archive, descriptor or theme installed: many times what
    // the phone holds for one, and read whole into memory before the first
    // block goes out.
    static constexpr qint64 MaxInstallFileSize = 16 * 1024 * 1024;

    explicit InstallerSession(InstallerView& view, QObject* parent = nullptr);
    ~InstallerSession() override;

    // Java mode: both paths; theme mode: themePath (which selects it).
    QString jadPath;
    QString jarPath;
    QString themePath;
    // The phone folder the files go to, ending with "/".
    QByteArray targetName;

    SerialChannel Port1{SerialChannel::Kind::Installer};
    QTimer Timer1;
    int idleTicks = 0;

    bool themeMode() const { return !themePath.isEmpty(); }
    Stage stage() const { return current; }

    // Reads the files, opens the port and sends the first request. False,
    // after an error box, when it cannot start; nothing is sent then.
    bool Install();
    // Frames and writes one request; nothing while the port is closed.
    void PosliBrew(const QByteArray& request);
    void Port1RxChar(int count);
    void Timer1Timer();

private:
    bool ReadInstallFile(const QString& path, QByteArray& data);
    void StartUpload(const QString& path, const QByteArray& data);
    void HandleReply(const BrewReply& reply);
    void WriteAccepted();
    void AskToFinish();
    void Fail(const QString& message);
    void End(int result);

    InstallerView& view;
    Stage current = Stage::Idle;
    BrewReplyReader reader;
    std::optional<BrewUpload> upload;
    QString uploadPath;
    QByteArray archiveData;
    QByteArray descriptorData;
};
