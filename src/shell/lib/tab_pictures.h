// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class TForm3;

// Shows every tab of the main window in turn and saves a picture of the whole
// window for each into `folder` (explorer.png, sms.png, calendar.png,
// addressbook.png); returns the files written. With the phone connected, its
// messages are read into the SMS tab first. Stops at the first file that
// cannot be written and returns what was written before it.
QStringList SaveTabPictures(TForm3& window, const QString& folder);
