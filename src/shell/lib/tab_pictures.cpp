#include "shell/lib/tab_pictures.h"

#include "shell/lib/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

QStringList SaveTabPictures(TForm3& window, const QString& folder) {
    const char* const names[] = {"explorer.png", "sms.png", "calendar.png", "addressbook.png"};
    QStringList written;
    if (!QDir().mkpath(folder))
        return written;
    const int before = window.Page->currentIndex();
    for (int tab = 0; tab < window.Page->count() && tab < 4; ++tab) {
        window.Page->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        const QString path = QDir(folder).filePath(QString::fromLatin1(names[tab]));
        if (!window.grab().save(path))
            break;
        written << path;
    }
    window.Page->setCurrentIndex(before);
    return written;
}
