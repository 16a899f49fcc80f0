// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/core/pane_rows.h"

#include <QTreeWidget>
#include <functional>
#include <optional>

// The three-column list of either file pane: name, size, date; several rows
// selectable, whole rows, no editing of names in place.
class PaneList : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, SizeColumn = 1, DateColumn = 2 };

    // The phone pane aligns its date column to the right as well.
    explicit PaneList(bool dateRightAligned, QWidget* parent = nullptr);

    void SetRows(const QList<PaneRow>& rows);
    QStringList Captions() const;
    // Caption of the first selected row in list order; empty when none is.
    QString SelectedCaption() const;
    // The row of `item` as it was given to SetRows.
    static PaneRow RowOf(const QTreeWidgetItem* item);
    // The positions of the selected rows in the rows given to SetRows.
    QList<int> SelectedIndexes() const;
    // The selected rows in list order, as given to SetRows.
    QList<PaneRow> SelectedRows() const;
    // The first selected row in list order, if any.
    std::optional<PaneRow> SelectedRow() const;
    // Selects and focuses the first row, if there is one.
    void SelectFirstRow();

    void SetColumnCaptions(const QString& name, const QString& size, const QString& date);

    // The name column takes what the other two leave, less 21 pixels when the
    // rows do not all fit (a scroll bar shows), else less 5.
    void LayoutColumns();
    bool HasMoreRowsThanFit() const;

    // Called for every key pressed in the list; returning true consumes it.
    // The pane commands set it: every key of both lists goes through their
    // one key map.
    std::function<bool(QKeyEvent*)> keyHandler;

Q_SIGNALS:
    // Clicked, or received the input focus: the pane becomes the active one.
    void paneActivated();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool dateRightAligned;
    // What SetRows was given, in list order.
    QList<PaneRow> rows;
};
