// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Messages of the file explorer that have no line in the language files: in
// Czech, then in English, as the program's other built-in messages.
namespace ExplorerText {

inline QString InvalidName(const QString& name) {
    return QStringLiteral("Neplatné jméno: %1\nInvalid name: %1").arg(name);
}
inline QString NameExists(const QString& name) {
    return QStringLiteral("%1 již existuje.\n%1 already exists.").arg(name);
}
inline QString NoTextEditor() {
    return QStringLiteral("Nelze spustit textový editor.\nNo text editor could be started.");
}
inline QString CannotOpen(const QString& path) {
    return QStringLiteral("Soubor nelze otevřít: %1\nThe file cannot be opened: %1").arg(path);
}
inline QString NotCopied(const QString& names) {
    return QStringLiteral("Odkazy a zvláštní soubory se nekopírují:\nLinks and special files are not copied:\n%1")
        .arg(names);
}
inline QString FavouritePathTooLong() {
    return QStringLiteral("Cesta je pro oblíbený adresář příliš dlouhá.\nThe path is too long for a favourite folder.");
}
inline QString FolderMissing(const QString& path) {
    return QStringLiteral("Adresář neexistuje: %1\nThe folder does not exist: %1").arg(path);
}
// Fixed Czech text of the favourites' save failure.
inline QString FavouritesNotSaved() { return QStringLiteral("Chyba při ukládání oblíbených adresářů!"); }

}  // namespace ExplorerText
