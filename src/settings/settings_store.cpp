// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_store.h"

#include <QSettings>
#include <limits>
#include <optional>

namespace {

const QString applicationName = QStringLiteral("Telvorin Controller");
const QString mainPortKey = QStringLiteral("číslo portu");
const QString mainSpeedKey = QStringLiteral("rychlost");
const QString installSpeedKey = QStringLiteral("rychlost2");
const QString installPortKey = QStringLiteral("číslo portu2");
const QString languageKey = QStringLiteral("jazyk");
const QString serviceCentreKey = QStringLiteral("operator");

QSettings openStore() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, applicationName, applicationName);
}

// A string value: a missing one reads as empty text; a value of another type
// (an integer in the registry, a list in an INI file) cannot be read.
std::optional<QString> readString(const QSettings& store, const QString& key) {
    if (!store.contains(key))
        return QString();
    const QVariant value = store.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// A 32-bit integer value: a missing one, or one that is not a decimal integer
// of that range, cannot be read. (An INI file keeps every value as text, so
// "14400" written by hand reads like a stored integer.)
std::optional<int> readInt(const QSettings& store, const QString& key) {
    if (!store.contains(key))
        return std::nullopt;
    const QVariant value = store.value(key);
    bool ok = false;
    int number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong wide = value.toLongLong(&ok);
        if (!ok || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(wide);
    }
    case QMetaType::QString:
        number = value.toString().toInt(&ok, 10);
        return ok ? std::optional<int>(number) : std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace

ProcessSettings& processSettings() {
    static ProcessSettings settings;
    return settings;
}

void LoadSettings(SerialChannel& port, ProcessSettings& vars) {
    const QSettings store = openStore();
    if (store.allKeys().isEmpty()) {
        // First run: nothing has been stored yet.
        vars.langCode = QStringLiteral("english");
        port.baudRate = BaudRate::br14400;
        return;
    }
    // Read in this order and stop at the first value that cannot be read;
    // what was read before stays.
    const auto readFailed = [&vars] { vars.installPortName = QStringLiteral("COM1"); };

    const std::optional<QString> mainPort = readString(store, mainPortKey);
    if (!mainPort)
        return readFailed();
    // Without a stored name the main port keeps the one it has ("COM1").
    if (!mainPort->isEmpty())
        port.Port = *mainPort;

    const std::optional<int> mainSpeed = readInt(store, mainSpeedKey);
    if (!mainSpeed)
        return readFailed();
    port.baudRate = BaudRateFromNumber(*mainSpeed);

    const std::optional<int> installSpeed = readInt(store, installSpeedKey);
    if (!installSpeed)
        return readFailed();
    vars.installBaudRate = *installSpeed;

    const std::optional<QString> installPort = readString(store, installPortKey);
    if (!installPort)
        return readFailed();
    vars.installPortName = *installPort;

    const std::optional<QString> language = readString(store, languageKey);
    if (!language)
        return readFailed();
    vars.langCode = *language;
}

void StoreSettings(const QString& mainPortName, int mainSpeed, const QString& installPortName,
                   int installSpeed, const QString& langCode) {
    // A store that cannot be written is not reported: the settings stay in
    // force for this run.
    QSettings store = openStore();
    store.setValue(mainPortKey, mainPortName);
    store.setValue(installPortKey, installPortName);
    store.setValue(mainSpeedKey, mainSpeed);
    store.setValue(installSpeedKey, installSpeed);
    store.setValue(languageKey, langCode);
    store.sync();
}

QString LoadServiceCentre() {
    return readString(openStore(), serviceCentreKey).value_or(QString());
}

void StoreServiceCentre(const QString& number) {
    QSettings store = openStore();
    store.setValue(serviceCentreKey, number);
    store.sync();
}
