// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/volumes.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>

// Each enumerator has its own line; Remote is named by DriveNetwork.
LangLine DriveTypeLine(DriveType type) {
    switch (type) {
    case DriveType::Unknown: return LangLine::DriveUnknown;
    case DriveType::NoRootFolder: return LangLine::DriveNoRootFolder;
    case DriveType::Removable: return LangLine::DriveRemovable;
    case DriveType::Fixed: return LangLine::DriveFixed;
    case DriveType::Remote: return LangLine::DriveNetwork;
    case DriveType::Optical: return LangLine::DriveOptical;
    case DriveType::RamDisk: return LangLine::DriveRamDisk;
    }
    // Reached only for a value outside the named enumerators, such as one cast from an integer.
    return LangLine::DriveUnknown;
}

// The tests run in a fixed order and the first match wins: a volume that is not ready is
// NoRootFolder whatever its file system, and a tmpfs at "/" is RamDisk, not Fixed.
DriveType ClassifyVolume(const VolumeFacts& volume) {
    if (!volume.ready)
        return DriveType::NoRootFolder;
    // Lower-cased so that "ISO9660" or "NFS4" match the lower-case names below.
    const QString fs = volume.fileSystemType.toLower();
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf"))
        return DriveType::Optical;
    // Matched whole, so among FUSE file systems only the listed ones count as remote.
    static const QStringList remote = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ceph",
                                       "glusterfs", "fuse.sshfs", "sshfs", "fuse.davfs", "davfs",
                                       "fuse.rclone", "fuse.glusterfs", "fuse.cephfs"};
    if (remote.contains(fs))
        return DriveType::Remote;
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("ramfs"))
        return DriveType::RamDisk;
    // Checked before the device, so "/" is Fixed even when its device is not under /dev.
    if (volume.rootPath == QLatin1String("/"))
        return DriveType::Fixed;
    // A /dev device mounted under /media/ or /run/media/ is Removable even without the kernel's
    // flag.
    const bool mediaMount = volume.rootPath.startsWith(QLatin1String("/media/")) ||
                            volume.rootPath.startsWith(QLatin1String("/run/media/"));
    if (volume.device.startsWith(QLatin1String("/dev/"))) {
        if (volume.removableDevice || mediaMount)
            return DriveType::Removable;
        return DriveType::Fixed;
    }
    // For example, an overlay whose device is "overlay", mounted outside "/".
    return DriveType::Unknown;
}

namespace {

// /sys/class/block/<name> links to the partition, whose parent folder is the
// disk that carries the "removable" flag.
bool KernelSaysRemovable(const QString& device) {
    // "/dev/sdb1" gives "sdb1"; a device string ending in "/" gives an empty name.
    const QString name = QFileInfo(device).fileName();
    if (name.isEmpty())
        return false;
    // Empty when no such block device entry exists, for example for a device that is not a block
    // device.
    const QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sysPath.isEmpty())
        return false;
    // The partition's own folder is tried first, then its parent; the first readable flag decides.
    // For a whole disk such as "sdb" the first folder already holds the flag.
    for (const QString& folder : {sysPath, QFileInfo(sysPath).path()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

// Snap images and bind-mounted single files are no place to browse.
bool WorthOffering(const QStorageInfo& storage) {
    const QString root = storage.rootPath();
    if (storage.fileSystemType() == "squashfs" || root.startsWith(QLatin1String("/snap/")))
        return false;
    // Leaves out bind mounts of a single file, whose root is no folder.
    return QFileInfo(root).isDir();
}

}  // namespace

QList<VolumeEntry> ListVolumes() {
    QList<VolumeEntry> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !WorthOffering(storage))
            continue;
        VolumeFacts facts;
        facts.rootPath = storage.rootPath();
        facts.fileSystemType = QString::fromLatin1(storage.fileSystemType());
        facts.device = QString::fromLocal8Bit(storage.device());
        // A volume that is not ready is classified as NoRootFolder.
        facts.ready = storage.isReady();
        facts.removableDevice = KernelSaysRemovable(facts.device);
        volumes.append({facts.rootPath, ClassifyVolume(facts)});
    }
    // "/" is a prefix of every other absolute path and shorter than all of them, so it sorts
    // first.
    std::sort(volumes.begin(), volumes.end(),
              [](const VolumeEntry& a, const VolumeEntry& b) { return a.rootPath < b.rootPath; });
    // Equal roots are adjacent after sorting, so one entry per root path remains.
    volumes.erase(std::unique(volumes.begin(), volumes.end(),
                              [](const VolumeEntry& a, const VolumeEntry& b) { return a.rootPath == b.rootPath; }),
                  volumes.end());
    return volumes;
}

// Because the list is sorted, "/" is returned whenever it is classified Fixed.
QString FirstFixedVolumeRoot() {
    for (const VolumeEntry& volume : ListVolumes())
        if (volume.type == DriveType::Fixed)
            return volume.rootPath;
    return QStringLiteral("/");
}

namespace {
// The standard location may name a folder that was never created; that gives an empty string.
QString ExistingFolder(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return {};
    return path;
}
}  // namespace

QString DesktopFolder() { return ExistingFolder(QStandardPaths::DesktopLocation); }
QString DocumentsFolder() { return ExistingFolder(QStandardPaths::DocumentsLocation); }
