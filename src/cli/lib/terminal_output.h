// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Results go to standard output; messages, errors and progress to standard
// error, so that a script can read the results alone.

// One line of a result on standard output.
void PrintResult(const QString& line);
// One line on standard error, prefixed with the program's name; line breaks
// inside `text` become spaces, so a message stays one line.
void PrintMessage(const QString& text);
// `text` as it is (help, usage) on the given stream.
void PrintText(const QString& text, bool toStandardError);
// Whether standard error is a terminal (progress is drawn only then).
bool StandardErrorIsTerminal();

// The progress line on standard error: drawn over itself with a carriage
// return, and ended (with a line break) before any other text is printed, so
// that a message never lands in the middle of it.
void PrintProgressLine(const QString& line);
void EndProgressLine();
bool ProgressLineOpen();
