// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

// Bits of the first octet of an SMS-SUBMIT or SMS-DELIVER.
namespace FirstOctet {
constexpr quint8 Submit = 0x01;          // message type: SMS-SUBMIT (clear: SMS-DELIVER)
constexpr int ValidityFormatShift = 3;   // SMS-SUBMIT: two bits, absent / enhanced / relative / absolute
constexpr quint8 RelativeValidity = 0x10;
constexpr quint8 StatusReport = 0x20;    // SMS-SUBMIT: a delivery report is asked for
constexpr quint8 HasHeader = 0x40;       // the user data begin with a header
}  // namespace FirstOctet
