// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/serial_channel.h"

#include <QString>

// The per-user settings store: organisation and application
// "Telvorin Controller", the stored value names as keys.

// The process-wide settings variables.
struct ProcessSettings {
    QString langCode;
    QString installPortName;
    int installBaudRate = 0;
};
ProcessSettings& processSettings();

// Reads the stored values into the main port (name, and speed through
// BaudRateFromNumber) and `vars`, in the order "číslo portu", "rychlost",
// "rychlost2", "číslo portu2", "jazyk". Nothing stored yet: langCode
// "english", speed 14400. A value that cannot be read (a missing integer, an
// integer of the wrong type) stops the reading and sets installPortName to
// "COM1"; a missing string reads as empty.
void LoadSettings(SerialChannel& port, ProcessSettings& vars);

// Writes the five values the settings dialog confirms.
void StoreSettings(const QString& mainPortName, int mainSpeed, const QString& installPortName,
                   int installSpeed, const QString& langCode);

// The SMS service centre ("operator"), read and written by the compose window.
QString LoadServiceCentre();
void StoreServiceCentre(const QString& number);
