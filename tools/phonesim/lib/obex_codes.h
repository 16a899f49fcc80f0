// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

// Numbers of the IrOBEX protocol that the phone's file service uses.
namespace phonesim::obex {

namespace op {
constexpr quint8 Connect = 0x80;
constexpr quint8 Disconnect = 0x81;
constexpr quint8 Put = 0x02;
constexpr quint8 Get = 0x03;
constexpr quint8 SetPath = 0x85;
constexpr quint8 Abort = 0xFF;
constexpr quint8 FinalBit = 0x80;
}  // namespace op

namespace rsp {
constexpr quint8 Continue = 0x90;
constexpr quint8 Success = 0xA0;
constexpr quint8 BadRequest = 0xC0;
constexpr quint8 Forbidden = 0xC3;
constexpr quint8 NotFound = 0xC4;
constexpr quint8 EntityTooLarge = 0xCD;
constexpr quint8 InternalError = 0xD0;
constexpr quint8 NotImplemented = 0xD1;
constexpr quint8 ServiceUnavailable = 0xD3;
}  // namespace rsp

namespace hdr {
constexpr quint8 Name = 0x01;
constexpr quint8 Type = 0x42;
constexpr quint8 Time = 0x44;
constexpr quint8 Target = 0x46;
constexpr quint8 Body = 0x48;
constexpr quint8 EndOfBody = 0x49;
constexpr quint8 Who = 0x4A;
constexpr quint8 AppParams = 0x4C;
constexpr quint8 Length = 0xC3;
constexpr quint8 ConnectionId = 0xCB;
}  // namespace hdr

// Application-parameter tags of the phone's file service.
namespace tag {
constexpr quint8 MemoryQuery = 0x32;
constexpr quint8 Action = 0x34;
constexpr quint8 Source = 0x35;
constexpr quint8 Destination = 0x36;
constexpr quint8 Attributes = 0x38;
}  // namespace tag

// The file-browsing service the phone offers; a CONNECT must name it.
inline constexpr quint8 FileServiceTarget[16] = {0x6B, 0x01, 0xCB, 0x31, 0x41, 0x06, 0x11, 0xD4,
                                                 0x9A, 0x77, 0x00, 0x50, 0xDA, 0x3F, 0x47, 0x1F};

// The smallest packet every OBEX peer must accept.
constexpr int MinimumPacket = 255;

}  // namespace phonesim::obex
