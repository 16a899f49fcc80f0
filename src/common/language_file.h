// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reading the language files LNG/CZ.txt, LNG/EN.txt and LNG/DE.txt: one text
// a line, line n filling entry n of the language table.

// "CZ", "EN" or "DE"; every other code (the first run's "english", an empty
// code) loads "EN".
QString LanguageCodeForLoading(const QString& langCode);

// Where the file of `code` may lie, in the order they are tried: LNG/ beside
// the executable, then the installed data folders.
QStringList LanguageFileCandidates(const QString& code);

// The first candidate that exists, else the first candidate (so that a
// failure names the place the file was expected first).
QString LanguageFilePath(const QString& code);

// The entries of a language file's bytes: at most 155 lines (later ones are
// ignored), each ending at CR LF or LF, kept exactly, spaces included. Bytes
// that are valid UTF-8 are read as UTF-8, anything else as Windows-1250.
QStringList ParseLanguageBytes(const QByteArray& bytes);

// The largest language file read: 155 lines of generous length. A larger
// file (10 MB of text, 100,000 lines) is no language file of ours and is
// refused without being read into memory.
constexpr qint64 MaxLanguageFileSize = 64 * 1024;

// The entries of the file at `path`; nothing when it cannot be opened or
// read, or is larger than MaxLanguageFileSize (then `problem`, when given,
// says so for the user).
std::optional<QStringList> ReadLanguageFile(const QString& path, QString* problem = nullptr);
