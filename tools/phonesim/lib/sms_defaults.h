// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>

#include "sms_store.h"

namespace phonesim {

// The store a phone starts with when no message file is given: a dozen
// messages of every kind the list must cope with.
QList<SmsMessage> defaultMessages();

}  // namespace phonesim
