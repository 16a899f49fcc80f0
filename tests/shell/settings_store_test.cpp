// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_fixture.h"
#include "settings/settings_store.h"

#include <QVariantMap>

namespace {

using SettingsStore = IsolatedSettings;

// The five values as Load() reads them, in StoreSettings' order.
struct Loaded {
    QString portName;
    BaudRate speed;
    QString installPortName;
    int installBaudRate;
    QString langCode;
};

// Loads into a main port that starts as the program's does ("COM1") but with
// a speed of 128000, so that a speed left unchanged shows.
Loaded Load() {
    SerialChannel port(SerialChannel::Kind::Main);
    port.baudRate = BaudRate::br128000;
    ProcessSettings vars;
    LoadSettings(port, vars);
    return {port.Port, port.baudRate, vars.installPortName, vars.installBaudRate, vars.langCode};
}

// `name` labels each failed check with its case.
void ExpectLoaded(const Loaded& got, const Loaded& expected, const char* name) {
    EXPECT_EQ(got.portName, expected.portName) << name;
    EXPECT_EQ(got.speed, expected.speed) << name;
    EXPECT_EQ(got.installPortName, expected.installPortName) << name;
    EXPECT_EQ(got.installBaudRate, expected.installBaudRate) << name;
    EXPECT_EQ(got.langCode, expected.langCode) << name;
}

}  // namespace

// An empty store gives language "english", not a two-letter code, and an installer port that is
// empty with speed 0.
TEST_F(SettingsStore, FirstRunIsEnglishOnCom1At14400) {
    ExpectLoaded(Load(), {"COM1", BaudRate::br14400, "", 0, "english"}, "no settings");
}

TEST_F(SettingsStore, LoadReadsInOrderAndStopsAtTheFirstUnreadableValue) {
    // Keys as the program writes them. The main and installer speeds are plain integers.
    const QVariantMap full{{QStringLiteral("číslo portu"), "ttyUSB0"}, {"rychlost", 115200},
                           {"rychlost2", 256000}, {QStringLiteral("číslo portu2"), "ttyACM0"},
                           {"jazyk", "DE"}};
    // Copies `full` and replaces one key, or removes it when `value` is an empty QVariant ({}),
    // giving one-key variants of the full set.
    const auto with = [&](const QString& key, const QVariant& value) {
        QVariantMap values = full;
        if (value.isValid())
            values[key] = value;
        else
            values.remove(key);
        return values;
    };
    struct Case {
        const char* name;
        QVariantMap stored;
        Loaded expected;
    };
    // Table of stored key sets and expected loads. A missing or unreadable number stops loading.
    // "fast" for the main speed leaves it at the preset 128000, and the installer port, installer
    // speed and language then come out as COM1, 0 and "". By contrast 9600 is a readable number
    // that is not listed, so it becomes 14400 and loading goes on. Missing strings read as empty
    // without stopping.
    const Case cases[] = {
        {"all five", full, {"ttyUSB0", BaudRate::br115200, "ttyACM0", 256000, "DE"}},
        {"unknown speed selects 14400", with("rychlost", 9600), {"ttyUSB0", BaudRate::br14400, "ttyACM0", 256000, "DE"}},
        {"only the main port", {{QStringLiteral("číslo portu"), "COM3"}, {"rychlost", 256000}},
         {"COM3", BaudRate::br256000, "COM1", 0, ""}},
        {"speed that is no number", with("rychlost", "fast"), {"ttyUSB0", BaudRate::br128000, "COM1", 0, ""}},
        {"speed out of range", with("rychlost2", "99999999999"), {"ttyUSB0", BaudRate::br115200, "COM1", 0, ""}},
        {"missing language reads as empty", with("jazyk", {}), {"ttyUSB0", BaudRate::br115200, "ttyACM0", 256000, ""}},
        {"missing installer port reads as empty", with(QStringLiteral("číslo portu2"), {}),
         {"ttyUSB0", BaudRate::br115200, "", 256000, "DE"}},
        {"language of the wrong type", with("jazyk", QStringList{"CZ", "EN"}),
         {"ttyUSB0", BaudRate::br115200, "COM1", 256000, ""}},
        {"missing main port keeps COM1", with(QStringLiteral("číslo portu"), {}),
         {"COM1", BaudRate::br115200, "ttyACM0", 256000, "DE"}},
        {"only the service centre", {{"operator", "+420603052000"}}, {"COM1", BaudRate::br128000, "COM1", 0, ""}},
    };
    for (const Case& c : cases) {
        {
            QSettings store = Store();
            // Removes the previous case's keys, so that every case starts only from its own map.
            store.clear();
            for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
                store.setValue(it.key(), it.value());
        }
        ExpectLoaded(Load(), c.expected, c.name);
    }
}

TEST_F(SettingsStore, StoredValuesReadBackUnderTheirNames) {
    // Argument order is main port, main speed, installer port, installer speed, language.
    StoreSettings("/dev/ttyUSB1", 128000, "COM12", 115200, "CZ");
    StoreServiceCentre("+420603052000");
    ExpectLoaded(Load(), {"/dev/ttyUSB1", BaudRate::br128000, "COM12", 115200, "CZ"}, "stored");
    EXPECT_EQ(LoadServiceCentre(), "+420603052000");

    // Reads the raw keys to pin down the names and value types that LoadSettings depends on.
    const QSettings store = Store();
    EXPECT_EQ(store.value(QStringLiteral("číslo portu")).toString(), "/dev/ttyUSB1");
    EXPECT_EQ(store.value(QStringLiteral("číslo portu2")).toString(), "COM12");
    EXPECT_EQ(store.value("rychlost").toInt(), 128000);
    EXPECT_EQ(store.value("rychlost2").toInt(), 115200);
    EXPECT_EQ(store.value("jazyk").toString(), "CZ");
}

TEST_F(SettingsStore, NoServiceCentreReadsEmpty) {
    EXPECT_TRUE(LoadServiceCentre().isEmpty());
}
