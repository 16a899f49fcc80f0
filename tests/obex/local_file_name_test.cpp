// SPDX-License-Identifier: GPL-3.0-or-later
// Names the phone supplies become names of files on the computer only when
// they stay inside the chosen folder.
#include "obex/codec/local_file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalFileName, PlainNamesAreTakenAnythingThatLeavesTheFolderIsNot) {
    const struct {
        QString name;
        bool taken;
    } cases[] = {
        {"photo.jpg", true},
        {QString::fromUtf8("Píseň & dítě.mid"), true},
        {"..hidden", true},
        {"a.", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {QString("a") + QChar(0) + "b", false},
        {"a\tb", false},
        {"a\nb", false},
        {QString("a") + QChar(0x7F), false},
        {QString("a") + QChar(0x85), false},  // a control character above ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalFileNameProblem(c.name).isEmpty(), c.taken) << c.name.toStdString();
}

}  // namespace
