// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Points the per-user settings store and data folder at a fresh temporary
// folder, so that a test starts as a first run and never touches the user's
// own settings or favourites.
class IsolatedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        // The favourite folders' files go to the per-user data folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path() + QStringLiteral("/data")));
    }

    // The store as the program opens it, for writing a test's starting values
    // and reading what the program wrote.
    static QSettings Store() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Telvorin Controller"),
                         QStringLiteral("Telvorin Controller"));
    }

    QTemporaryDir folder;
};
