// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>

// The phone's file system: a folder of the host whose top-level folders
// "mmc" (memory card) and "user" (phone memory) are the phone's memories.
// Every name that comes from the line is checked here before it touches the
// host, so nothing can reach outside the folder.
namespace phonesim {

struct MemoryFigures {
    qint64 total = 0;
    qint64 free = -1;  // -1: the total minus what the memory's files take
};

enum class NameCheck { Ok, Forbidden, Malformed };

// How a change of the folder tree went. Each line's protocol turns these into
// its own answer codes.
enum class StorageOutcome {
    Done,
    Outside,     // the path leads out of the folder
    NotFound,    // nothing by that name
    Exists,      // something already has the name
    NotAFolder,  // a file where a folder was asked for
    NoParent,    // the folder to hold it is missing
    Failed,      // the host refused
};

class PhoneStorage {
public:
    PhoneStorage(const QString& rootFolder, MemoryFigures mmc, MemoryFigures user);

    static const QStringList& memories();
    // "." and ".." are forbidden; empty names, separators and control
    // characters are malformed.
    static NameCheck checkName(const QString& name);
    // "/mmc/Pictures/a.jpg" as the phone writes paths in move requests.
    static std::optional<QStringList> parsePhonePath(const QString& path, NameCheck* why);
    static QString phonePath(const QStringList& components);

    QString root() const { return rootFolder; }
    // Host path of checked components; empty if the existing part of it
    // leads outside the root (a link inside the folder, say).
    QString hostPath(const QStringList& components) const;

    // The folder at `components`: Done when it is one, else Outside,
    // NotAFolder or NotFound.
    StorageOutcome openFolder(const QStringList& components) const;
    // Makes one folder: Done, Outside, Exists, NoParent or Failed.
    StorageOutcome makeFolder(const QStringList& components);
    // Removes a file or a whole folder with the attributes below it: Done,
    // Outside, NotFound or Failed.
    StorageOutcome remove(const QStringList& components);
    // Renames or moves a file or folder with its attributes: Done, Outside,
    // NotFound (the source), Exists (the target), NoParent or Failed.
    StorageOutcome rename(const QStringList& from, const QStringList& to);

    qint64 freeBytes(const QString& memory) const;
    qint64 totalBytes(const QString& memory) const;

    // Attributes the client set with its attributes request, by phone path.
    void setAttributes(const QString& phonePath, const QByteArray& attributes);
    QByteArray attributes(const QString& phonePath) const;
    void moveAttributes(const QString& from, const QString& to);
    void removeAttributes(const QString& phonePath);

private:
    qint64 usedBytes(const QString& memory) const;
    const MemoryFigures& figures(const QString& memory) const;

    QString rootFolder;
    QString canonicalRoot;
    MemoryFigures mmc;
    MemoryFigures user;
    mutable QMutex attributesMutex;
    QHash<QString, QByteArray> attributeTable;
};

}  // namespace phonesim
