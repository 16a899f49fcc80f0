// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The installer window as the installer session sees it; the command-line
// program implements it for a terminal.
class InstallerView {
public:
    virtual ~InstallerView() = default;
    // The progress bar: bytes of the current file sent, and its size.
    virtual void setProgress(qint64 position, qint64 maximum) = 0;
    // The closing question (go offline and restart the phone?); true for yes.
    virtual bool askFinish(const QString& question) = 0;
    virtual void showError(const QString& text) = 0;
    // Ends the window's modal run with `result` (1 finished or confirmed, 2
    // cancelled or failed); must not destroy the window at once.
    virtual void closeWithResult(int result) = 0;
};
