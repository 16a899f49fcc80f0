// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/tab_pictures.h"

#include "shell/lib/main_window.h"
#include "sms/windows/sms_tab.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

namespace {

// A connected phone's messages are read into the SMS tab before its picture
// is taken, as a user would read them; a phone that does not answer within
// this leaves the list as it is.
constexpr int SmsReadTimeoutMs = 30000;

void ReadAllMessages(TSmsTab& tab) {
    QEventLoop loop;
    QObject::connect(&tab, &TSmsTab::listUpdated, &loop, &QEventLoop::quit);
    QTimer::singleShot(SmsReadTimeoutMs, &loop, &QEventLoop::quit);
    tab.Radio2->setChecked(true);
    tab.bNacistClick();
    loop.exec();
}

}  // namespace

QStringList SaveTabPictures(TForm3& window, const QString& folder) {
    const char* const names[] = {"explorer.png", "sms.png", "calendar.png", "addressbook.png"};
    QStringList written;
    if (!QDir().mkpath(folder))
        return written;
    const int before = window.Page->currentIndex();
    for (int tab = 0; tab < window.Page->count() && tab < 4; ++tab) {
        window.Page->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        if (window.Page->currentWidget() == window.smsPage && window.port.Connected())
            ReadAllMessages(*window.smsPage);
        const QString path = QDir(folder).filePath(QString::fromLatin1(names[tab]));
        if (!window.grab().save(path))
            break;
        written << path;
    }
    window.Page->setCurrentIndex(before);
    return written;
}
