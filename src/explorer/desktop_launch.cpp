// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/desktop_launch.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

bool OpenWithDesktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

// Words are split like a shell command line, and a field code counts only as a whole word.
// Example: "gedit %U" with "/tmp/a b.txt" gives ["gedit", "/tmp/a b.txt"], the path kept as one
// argument. "kate --new" has no code, so the path goes at the end: ["kate", "--new", path].
QStringList DesktopExecCommand(const QString& exec, const QString& path) {
    const QStringList words = QProcess::splitCommand(exec);
    QStringList command;
    bool placed = false;
    for (const QString& word : words) {
        // Every %f, %F, %u or %U word becomes the path, so a line holding two of them gets the
        // path twice.
        if (word == QLatin1String("%f") || word == QLatin1String("%F") || word == QLatin1String("%u") ||
            word == QLatin1String("%U")) {
            command << path;
            placed = true;
            continue;
        }
        // Other field codes (%i, %c, %k ...) stand for nothing we have.
        if (word.size() == 2 && word.startsWith(QLatin1Char('%')))
            continue;
        QString plain = word;
        plain.replace(QLatin1String("%%"), QLatin1String("%"));
        command << plain;
    }
    // A line with no words, or with only field codes, is unusable, and the caller then moves on to
    // its next choice.
    if (command.isEmpty())
        return {};
    if (!placed)
        command << path;
    return command;
}

namespace {

// One value of a desktop-style key file ("[Group]" lines, then key=value);
// empty when absent.
QString KeyFileValue(const QString& file, const QString& group, const QString& key) {
    // Lines are trimmed, and each "[Group]" line switches the current group. Within the wanted
    // group the first line whose key matches wins, and later duplicates are ignored. "equals > 0"
    // rejects lines that begin with '='.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString current;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (current == group && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// The desktop's choice for plain text, from the mimeapps.list files the
// desktop keeps, in their order of precedence.
QString DefaultTextEditorEntry() {
    // Config locations are searched before application locations, each in the order Qt gives. The
    // first list with a value wins, and only its first ';'-separated entry is used. Example:
    // "gedit.desktop;vim.desktop;" gives "gedit.desktop".
    QStringList lists;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString& list : lists) {
        const QString value = KeyFileValue(list, QStringLiteral("Default Applications"), QStringLiteral("text/plain"));
        const QString entry = value.section(QLatin1Char(';'), 0, 0).trimmed();
        if (!entry.isEmpty())
            return entry;
    }
    return {};
}

QStringList CommandOfEntry(const QString& entry, const QString& path) {
    // An entry name with no file among the application locations gives an empty command, so the
    // caller falls back to the environment.
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (file.isEmpty())
        return {};
    const QString group = QStringLiteral("Desktop Entry");
    // A terminal program would start with no terminal to show it.
    if (KeyFileValue(file, group, QStringLiteral("Terminal")) == QLatin1String("true"))
        return {};
    return DesktopExecCommand(KeyFileValue(file, group, QStringLiteral("Exec")), path);
}

}  // namespace

QStringList TextEditorCommand(const QString& path) {
    if (const QString entry = DefaultTextEditorEntry(); !entry.isEmpty()) {
        if (QStringList command = CommandOfEntry(entry, path); !command.isEmpty())
            return command;
    }
    // $VISUAL is tried before $EDITOR, and each is split into words. Example: "code --wait" gives
    // ["code", "--wait", path].
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const QString value = qEnvironmentVariable(variable).trimmed();
        if (value.isEmpty())
            continue;
        QStringList command = QProcess::splitCommand(value);
        if (!command.isEmpty())
            return command << path;
    }
    return {};
}

bool StartTextEditor(const QString& path) {
    QStringList command = TextEditorCommand(path);
    if (command.isEmpty())
        return false;
    // The first word is the program and the rest are its arguments; the editor is started without
    // being waited for.
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}
