// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/installer_session.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "installer/installer_view.h"
#include "installer/phone_folders.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Reply payload bytes: FileCommand followed by WriteReply marks the answer to a file block, whose
// third byte is its status; ModeCommand as the first byte marks the answer to the mode request.
constexpr char FileCommand = 0x59;
constexpr char ModeCommand = 0x29;
constexpr char WriteReply = 0x05;

// The phone's name for a PC file: the file's own name, in UTF-8.
QByteArray PhoneFileName(const QString& path) { return QFileInfo(path).fileName().toUtf8(); }

}  // namespace

// A lost line fails the session only while an installation runs; before Install and after the end
// it is ignored.
InstallerSession::InstallerSession(InstallerView& view, QObject* parent) : QObject(parent), view(view) {
    Timer1.setInterval(PollInterval);
    connect(&Timer1, &QTimer::timeout, this, &InstallerSession::Timer1Timer);
    connect(&Port1, &SerialChannel::OnRxChar, this, &InstallerSession::Port1RxChar);
    connect(&Port1, &SerialChannel::LineLost, this, [this](const QString& message) {
        if (current != Stage::Idle && current != Stage::Ended)
            Fail(message);
    });
}

InstallerSession::~InstallerSession() { Port1.Close(); }

bool InstallerSession::Install() {
    // Starts only once, from Idle; Java mode also needs the target folder, which the window sets
    // when a kind is chosen.
    if (current != Stage::Idle || (targetName.isEmpty() && !themeMode()))
        return false;
    // Every file is read before anything is sent, so that a missing or empty
    // descriptor does not stop the installation half-way.
    if (themeMode()) {
        if (!ReadInstallFile(themePath, archiveData))
            return false;
    } else if (!ReadInstallFile(jarPath, archiveData) || !ReadInstallFile(jadPath, descriptorData)) {
        return false;
    }
    try {
        Port1.Open();
    } catch (const Chyba& error) {
        view.showError(LanguageText(LangLine::CannotConnect) + u'\n' + error.message());
        return false;
    }
    // Clearing the reader keeps bytes left over from before from joining the first reply.
    reader.clear();
    idleTicks = 0;
    if (themeMode()) {
        targetName = PhoneFolders::Themes;
        current = Stage::ThemeFolder;
        // Theme mode first makes two folders, one per reply, before the upload begins.
        PosliBrew(MakeFolderRequest(PhoneFolders::ThemeParent));
    } else {
        current = Stage::Archive;
        StartUpload(jarPath, archiveData);
    }
    // Opening the upload can fail while writing, which sets Ended through Fail; the timer must
    // then stay stopped. True is still returned, because Fail has already reported the error and
    // closed the window.
    if (current != Stage::Ended)
        Timer1.start();
    return true;
}

bool InstallerSession::ReadInstallFile(const QString& path, QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        view.showError(LanguageText(LangLine::FileError) + path + QStringLiteral(" (") + file.errorString() + u')');
        return false;
    }
    if (file.size() == 0) {
        view.showError(QStringLiteral("The file is empty and cannot be installed: ") + path);
        return false;
    }
    if (file.size() > MaxInstallFileSize) {
        view.showError(QStringLiteral("The file is too large to be installed (over %1 bytes): ").arg(MaxInstallFileSize) +
                       path);
        return false;
    }
    // Comparing the count read with the file's size catches a read that stopped early.
    data = file.read(file.size());
    if (data.size() != file.size()) {
        view.showError(LanguageText(LangLine::FileError) + path + QStringLiteral(" (") + file.errorString() + u')');
        return false;
    }
    return true;
}

void InstallerSession::StartUpload(const QString& path, const QByteArray& data) {
    uploadPath = path;
    // The phone name is the target folder plus the file's own name, for example
    // "brew/mod/java_ams/config/games/" + "snake.jar".
    upload.emplace(targetName + PhoneFileName(path), data);
    view.setProgress(0, upload->size());
    PosliBrew(upload->nextRequest());
}

void InstallerSession::PosliBrew(const QByteArray& request) {
    // Any write that throws ends the session through Fail, so callers check current afterwards.
    if (!Port1.Connected())
        return;
    try {
        Port1.Write(FrameBrewRequest(request));
    } catch (const Chyba& error) {
        Fail(error.message());
    }
}

void InstallerSession::Port1RxChar(int) {
    QByteArray bytes;
    // The count argument is not used; everything waiting is read.
    if (Port1.ReadStr(bytes, Port1.InputCount()) == 0)
        return;
    // Any byte, even from a damaged reply, counts as a sign of life and restarts the silence
    // count.
    idleTicks = 0;
    for (const BrewReply& reply : reader.feed(bytes)) {
        // Fail or End from an earlier reply in the same batch leaves the rest of that batch
        // unhandled.
        if (current == Stage::Ended)
            return;
        HandleReply(reply);
    }
}

void InstallerSession::HandleReply(const BrewReply& reply) {
    // A damaged reply is only a sign of life; while the closing question is
    // open, and once the restart is on its way, nothing is answered.
    if (!reply.checkOk || reply.payload.isEmpty() || current == Stage::Question || current == Stage::Restarting)
        return;
    const QByteArray& p = reply.payload;
    // ModeCommand is checked before the stage switch, because it may come in any stage.
    if (p[0] == ModeCommand) {
        // The phone's answer to "go offline"; anywhere else it broke off.
        if (current != Stage::OfflineSent) {
            Fail(QStringLiteral("The phone broke off the installation."));
            return;
        }
        current = Stage::Restarting;
        PosliBrew(RestartRequest());
        if (current != Stage::Restarting)
            return;
        // The window closes, and the port with it, once the request is on
        // the line.
        if (Port1.OutputPending() == 0)
            End(1);
        else
            connect(&Port1, &SerialChannel::Drained, this, [this] {
                if (current == Stage::Restarting)
                    End(1);
            }, Qt::SingleShotConnection);
        return;
    }
    switch (current) {
    // The folder replies are not inspected: any well-formed reply moves on, so a folder that is
    // already there does not stop the installation.
    case Stage::ThemeFolder:
        current = Stage::UserFolder;
        PosliBrew(MakeFolderRequest(PhoneFolders::ThemeUser));
        return;
    case Stage::UserFolder:
        current = Stage::Theme;
        StartUpload(themePath, archiveData);
        return;
    case Stage::Archive:
    case Stage::Descriptor:
    case Stage::Theme:
        // Other replies during an upload are ignored. A nonzero status fails the session, with the
        // code shown unsigned.
        if (p.size() >= 3 && p[0] == FileCommand && p[1] == WriteReply) {
            if (p[2] == 0)
                WriteAccepted();
            else
                Fail(QStringLiteral("The phone refused the file %1 (code %2).")
                         .arg(QFileInfo(uploadPath).fileName())
                         .arg(quint8(p[2])));
        }
        return;
    case Stage::Idle:
    case Stage::Question:
    case Stage::OfflineSent:
    case Stage::Restarting:
    case Stage::Ended:
        return;
    }
}

void InstallerSession::WriteAccepted() {
    // Each block goes out only after the one before was accepted, and the bar then shows the
    // position past it. A finished archive is followed by its descriptor; a finished descriptor or
    // theme leads to the closing question.
    if (!upload->finished()) {
        PosliBrew(upload->nextRequest());
        view.setProgress(upload->position(), upload->size());
        return;
    }
    if (current == Stage::Archive) {
        current = Stage::Descriptor;
        StartUpload(jadPath, descriptorData);
        return;
    }
    AskToFinish();
}

void InstallerSession::AskToFinish() {
    // The timer is stopped so that the time the user takes to answer is not counted as silence.
    Timer1.stop();
    current = Stage::Question;
    const bool goOffline = view.askFinish(LanguageText(LangLine::AskRestartAfterInstall));
    if (current != Stage::Question)
        return;  // the line was lost meanwhile
    if (!goOffline) {
        // Answering no ends with result 1, finished, and no restart.
        End(1);
        return;
    }
    current = Stage::OfflineSent;
    PosliBrew(GoOfflineRequest());
    if (current == Stage::Ended)
        return;
    // A phone that never answers must not hang the window.
    idleTicks = 0;
    Timer1.start();
}

void InstallerSession::Timer1Timer() {
    // The poll picks up input that arrived without a receive notification.
    if (Port1.InputCount() > 0) {
        Port1RxChar(Port1.InputCount());
        return;
    }
    // Ticks count from the last byte read. With 50 empty ticks of 50 ms the session still runs;
    // the 51st fails it, after about 2.55 s.
    if (++idleTicks > MaxIdleTicks)
        Fail(LanguageText(LangLine::PhoneSilentInstallStopped));
}

void InstallerSession::Fail(const QString& message) {
    // Ended is set first, so replies, timer ticks and drain notices that come afterwards do
    // nothing.
    current = Stage::Ended;
    Timer1.stop();
    view.showError(message);
    view.closeWithResult(2);
}

void InstallerSession::End(int result) {
    current = Stage::Ended;
    Timer1.stop();
    view.closeWithResult(result);
}
