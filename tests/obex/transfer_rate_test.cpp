// SPDX-License-Identifier: GPL-3.0-or-later
// The rate and the time left shown in the transfer dialog.
#include "obex/codec/transfer_rate.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferRate, UnknownUntilSamplesAreApartThenFollowsTheLine) {
    TransferRate rate;
    EXPECT_TRUE(rate.text(1000).isEmpty());
    rate.sample(4096, 300);  // where measuring starts: the set-up and a first block sent at once
    rate.sample(4196, 400);  // too close to the start to measure
    EXPECT_EQ(rate.bytesPerSecond(), 0);
    EXPECT_EQ(rate.secondsLeft(1000), -1);

    rate.sample(4096 + 11520, 1300);  // 115200 Bd
    EXPECT_DOUBLE_EQ(rate.bytesPerSecond(), 11520);
    EXPECT_EQ(rate.secondsLeft(4096 + 11520 * 11), 10);
    EXPECT_EQ(rate.text(4096 + 11520 * 71), QString::fromUtf8("11.3 KiB/s – 1:10"));

    // One slow second moves the figure only part of the way.
    rate.sample(4096 + 11520 + 1440, 2300);
    EXPECT_GT(rate.bytesPerSecond(), 1440);
    EXPECT_LT(rate.bytesPerSecond(), 11520);
    EXPECT_EQ(rate.secondsLeft(0), 0);  // nothing left
}

}  // namespace
