// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <cstdint>

// The phone answers a memory-size query with exactly 17 bytes beginning with
// the success code 0xA0; the last four bytes are the figure, big-endian.
constexpr int MemorySizeReplyLength = 17;

bool IsMemorySizeReply(const QByteArray& reply);

// The figure as an unsigned 32-bit value, so memories of 2 GiB and more are
// not read as negative numbers.
std::uint32_t MemorySizeValue(const QByteArray& reply);
