#pragma once
#include "explorer/pane_rows.h"

#include <QList>
#include <QString>

// The phone side of the pane commands, each entry through its own transfer
// dialog. Rows are the snapshot taken when the user confirmed; folders are
// taken by value, as the computer pane's folder moves during a copy.
class PhoneCommands {
public:
    virtual ~PhoneCommands() = default;
    // Copies computer entries of `pcFolder` into the current phone folder.
    virtual void CopyToPhone(QString pcFolder, const QList<PaneRow>& rows) = 0;
    // Copies phone entries of the current phone folder into `pcFolder`.
    virtual void CopyToComputer(QString pcFolder, const QList<PaneRow>& rows) = 0;
    virtual void Delete(const QList<PaneRow>& rows) = 0;
    virtual void Rename(const PaneRow& row, const QString& newName) = 0;
    virtual void NewFolder(const QString& name) = 0;
};
