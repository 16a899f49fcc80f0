// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line settings every end-to-end test of the line runs at: the simulated
// phone unpaced, paced at 115200 and at 14400 Bd, and with its echo off.
#include <gtest/gtest.h>
#include <ostream>
#include <string>

struct LineSetting {
    const char* name;
    int baud;      // 0: unpaced
    bool echoOff;  // the phone does not repeat command lines
};

inline const LineSetting LineSettings[] = {
    {"unpaced", 0, false},
    {"baud115200", 115200, false},
    {"baud14400", 14400, false},
    {"echoOff", 0, true},
};

inline void PrintTo(const LineSetting& setting, std::ostream* out) { *out << setting.name; }
inline std::string LineSettingName(const ::testing::TestParamInfo<LineSetting>& info) { return info.param.name; }
