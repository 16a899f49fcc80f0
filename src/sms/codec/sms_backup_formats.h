// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The two kinds of file a message list is backed up to. Each row is the five
// cells of one message; there is no heading row.

enum class BackupFormat { Biff, Csv };

// A worksheet in the Excel record format: BOF, a CODEPAGE record naming
// Windows-1250, one LABEL record per cell (row by row, column by column),
// EOF. Cell text is Windows-1250; a character that code page lacks becomes
// "?". A cell is cut at 65 535 bytes, the most a record's length holds.
QByteArray BiffWorksheet(const QList<QStringList>& rows);

// Comma-separated values in UTF-8, one line per row, CR LF line ends, and a
// field holding a comma, a quote or a line end quoted with its quotes
// doubled (RFC 4180). Every character is kept.
QByteArray CsvTable(const QList<QStringList>& rows);

QByteArray BackupBytes(const QList<QStringList>& rows, BackupFormat format);

// The name the backup is written under: the chosen name when it already ends
// in the format's suffix (".xls", ".csv", in any case), otherwise with that
// suffix appended.
QString BackupFileName(const QString& chosen, BackupFormat format);
