// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone_storage.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace phonesim {

// The memory folders are made before `canonicalRoot` is computed, so the root exists by then.
// `canonicalFilePath` gives an empty string for a path that does not exist.
PhoneStorage::PhoneStorage(const QString& rootFolder, MemoryFigures mmc, MemoryFigures user)
    : rootFolder(QDir::cleanPath(QDir(rootFolder).absolutePath())), mmc(mmc), user(user) {
    for (const QString& memory : memories())
        QDir(this->rootFolder).mkpath(memory);
    canonicalRoot = QFileInfo(this->rootFolder).canonicalFilePath();
}

const QStringList& PhoneStorage::memories() {
    static const QStringList names{QStringLiteral("mmc"), QStringLiteral("user")};
    return names;
}

// The 255 limit counts UTF-8 bytes, not characters. For example, 128 two-byte characters make 256
// bytes, which is Malformed.
NameCheck PhoneStorage::checkName(const QString& name) {
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return NameCheck::Forbidden;
    if (name.isEmpty() || name.toUtf8().size() > 255)
        return NameCheck::Malformed;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return NameCheck::Malformed;
    return NameCheck::Ok;
}

// `why` starts as Malformed, so an early return carries that reason. One trailing slash is
// dropped. For example, "/mmc/Pictures/" gives ["mmc","Pictures"], while "/" splits into one empty
// name, which is Malformed. An unknown first component such as "/sd/x" is Forbidden.
std::optional<QStringList> PhoneStorage::parsePhonePath(const QString& path, NameCheck* why) {
    *why = NameCheck::Malformed;
    if (!path.startsWith(u'/'))
        return std::nullopt;
    QString inner = path.mid(1);
    if (inner.endsWith(u'/'))
        inner.chop(1);
    const QStringList components = inner.split(u'/');
    for (const QString& component : components) {
        const NameCheck check = checkName(component);
        if (check != NameCheck::Ok) {
            *why = check;
            return std::nullopt;
        }
    }
    if (!memories().contains(components.first())) {
        *why = NameCheck::Forbidden;
        return std::nullopt;
    }
    *why = NameCheck::Ok;
    return components;
}

QString PhoneStorage::phonePath(const QStringList& components) {
    return u'/' + components.join(u'/');
}

// Walks up from the full path to its deepest existing part, stopping at the root, and requires
// that part's canonical path to be the root or lie under it. For example, if "mmc/out" is a link
// leading elsewhere, "mmc/out/new" walks up to "mmc/out", which resolves outside, so the result is
// empty. The added '/' keeps a sibling such as "/root2" from passing as under "/root".
QString PhoneStorage::hostPath(const QStringList& components) const {
    QString path = rootFolder;
    for (const QString& component : components)
        path += u'/' + component;
    // The names are checked, but a link inside the folder could still lead
    // out; the deepest existing part of the path must stay under the root.
    QFileInfo existing(path);
    while (!existing.exists() && existing.absoluteFilePath() != rootFolder)
        existing = QFileInfo(existing.absolutePath());
    const QString canonical = existing.canonicalFilePath();
    if (canonical != canonicalRoot && !canonical.startsWith(canonicalRoot + u'/'))
        return {};
    return path;
}

StorageOutcome PhoneStorage::openFolder(const QStringList& components) const {
    const QString host = hostPath(components);
    if (host.isEmpty())
        return StorageOutcome::Outside;
    const QFileInfo info(host);
    if (info.isDir())
        return StorageOutcome::Done;
    return info.exists() ? StorageOutcome::NotAFolder : StorageOutcome::NotFound;
}

// Makes one level only: a missing parent gives NoParent rather than creating it.
StorageOutcome PhoneStorage::makeFolder(const QStringList& components) {
    const QString host = hostPath(components);
    if (host.isEmpty())
        return StorageOutcome::Outside;
    if (QFileInfo::exists(host))
        return StorageOutcome::Exists;
    if (!QFileInfo(QFileInfo(host).absolutePath()).isDir())
        return StorageOutcome::NoParent;
    return QDir().mkdir(host) ? StorageOutcome::Done : StorageOutcome::Failed;
}

// `exists()` follows links, so the `isSymLink` test lets a dangling link still be found and
// removed.
StorageOutcome PhoneStorage::remove(const QStringList& components) {
    const QString host = hostPath(components);
    if (host.isEmpty())
        return StorageOutcome::Outside;
    const QFileInfo info(host);
    if (!info.exists() && !info.isSymLink())
        return StorageOutcome::NotFound;
    // A link goes, not what it points to.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(host).removeRecursively() : QFile::remove(host);
    if (!removed)
        return StorageOutcome::Failed;
    // Attributes are dropped only after the host removal succeeds.
    removeAttributes(phonePath(components));
    return StorageOutcome::Done;
}

// Checks run in this order: both paths inside, source present, target free, target's parent a
// folder. The first failing check decides the outcome.
StorageOutcome PhoneStorage::rename(const QStringList& from, const QStringList& to) {
    const QString fromHost = hostPath(from);
    const QString toHost = hostPath(to);
    if (fromHost.isEmpty() || toHost.isEmpty())
        return StorageOutcome::Outside;
    if (!QFileInfo::exists(fromHost))
        return StorageOutcome::NotFound;
    if (QFileInfo::exists(toHost))
        return StorageOutcome::Exists;
    if (!QFileInfo(QFileInfo(toHost).absolutePath()).isDir())
        return StorageOutcome::NoParent;
    if (!QDir().rename(fromHost, toHost))
        return StorageOutcome::Failed;
    moveAttributes(phonePath(from), phonePath(to));
    return StorageOutcome::Done;
}

// Any memory other than "mmc" gets the "user" figures.
const MemoryFigures& PhoneStorage::figures(const QString& memory) const {
    return memory == QLatin1String("mmc") ? mmc : user;
}

// Counts file sizes in every subfolder, hidden and system files included. Folders themselves add
// nothing.
qint64 PhoneStorage::usedBytes(const QString& memory) const {
    qint64 used = 0;
    QDirIterator it(rootFolder + u'/' + memory, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        used += it.fileInfo().size();
    }
    return used;
}

qint64 PhoneStorage::totalBytes(const QString& memory) const {
    return figures(memory).total;
}

// A fixed free figure (>= 0) wins. Otherwise the total minus the used bytes is clamped at 0, so a
// total of 1000 with 1200 used reports 0.
qint64 PhoneStorage::freeBytes(const QString& memory) const {
    const MemoryFigures& f = figures(memory);
    if (f.free >= 0)
        return f.free;
    return qMax<qint64>(0, f.total - usedBytes(memory));
}

void PhoneStorage::setAttributes(const QString& phonePath, const QByteArray& attributes) {
    // The lock is needed because the client thread reads attributes through PhoneSimulator while
    // the phone thread changes them.
    QMutexLocker lock(&attributesMutex);
    attributeTable.insert(phonePath, attributes);
}

QByteArray PhoneStorage::attributes(const QString& phonePath) const {
    QMutexLocker lock(&attributesMutex);
    return attributeTable.value(phonePath);
}

// Moves the key equal to `from` and every key under it, replacing the prefix. For example, moving
// "/mmc/a" to "/mmc/b" turns "/mmc/a/x" into "/mmc/b/x", while "/mmc/ab" stays. Moved entries are
// collected and inserted after the loop, so the loop never visits them, and they overwrite entries
// already at the target.
void PhoneStorage::moveAttributes(const QString& from, const QString& to) {
    QMutexLocker lock(&attributesMutex);
    const QString prefix = from + u'/';
    QHash<QString, QByteArray> moved;
    for (auto it = attributeTable.begin(); it != attributeTable.end();) {
        if (it.key() == from || it.key().startsWith(prefix)) {
            moved.insert(to + it.key().mid(from.size()), it.value());
            it = attributeTable.erase(it);
        } else {
            ++it;
        }
    }
    attributeTable.insert(moved);
}

// Uses the same rule as `moveAttributes`: the path itself and keys under it followed by '/' go,
// while a name that only shares the prefix stays.
void PhoneStorage::removeAttributes(const QString& phonePath) {
    QMutexLocker lock(&attributesMutex);
    const QString prefix = phonePath + u'/';
    for (auto it = attributeTable.begin(); it != attributeTable.end();) {
        if (it.key() == phonePath || it.key().startsWith(prefix))
            it = attributeTable.erase(it);
        else
            ++it;
    }
}

}  // namespace phonesim
