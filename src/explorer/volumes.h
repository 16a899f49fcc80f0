// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/language_lines.h"

#include <QList>
#include <QString>

// The volume selector of the computer pane: mounted volumes take the place of
// drive letters, each with a drive-type text, followed by the user's desktop
// and documents folders.

// Drive types in the order of their texts in the language files.
enum class DriveType { Unknown = 0, NoRootFolder, Removable, Fixed, Remote, Optical, RamDisk };

// Language line that names `type`.
LangLine DriveTypeLine(DriveType type);

// What is known of one mounted volume.
struct VolumeFacts {
    QString rootPath;
    QString fileSystemType;
    QString device;
    bool ready = true;
    bool removableDevice = false;  // the kernel marks the block device removable
};

DriveType ClassifyVolume(const VolumeFacts& volume);

struct VolumeEntry {
    QString rootPath;
    DriveType type = DriveType::Unknown;
};

// The mounted volumes worth offering, "/" first, then by mount point.
QList<VolumeEntry> ListVolumes();

// The root of the first fixed volume (the counterpart of drive C); "/" when
// none is found.
QString FirstFixedVolumeRoot();

// The user's desktop or documents folder; empty when it cannot be found.
QString DesktopFolder();
QString DocumentsFolder();
