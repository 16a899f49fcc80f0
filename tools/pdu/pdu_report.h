// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sms/codec/text2pdu.h"

#include <QTextStream>

// Writes the encoded parts and the decoded fields as the tool shows them.
void WriteSubmitPdus(QTextStream& out, const QList<SubmitPdu>& pdus);
void WriteDecodedSms(QTextStream& out, const DecodedSms& sms);
