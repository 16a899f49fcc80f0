// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/pane_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace {
// Starting widths only: LayoutColumns later sets the name column to fill what the size and date
// columns leave.
constexpr int NameWidth = 170;
constexpr int SizeWidth = 90;
constexpr int DateWidth = 130;
// Room for the vertical scroll bar and the frame, or for the frame alone.
constexpr int MarginWithScrollBar = 21;
constexpr int MarginWithoutScrollBar = 5;
// Where each item keeps its row kind.
constexpr int KindRole = Qt::UserRole + 1;
}  // namespace

PaneList::PaneList(bool dateRightAligned, QWidget* parent)
    : QTreeWidget(parent), dateRightAligned(dateRightAligned) {
    setColumnCount(3);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // An explicit header item lets the size header, and the date header when asked, align right
    // like their cells. The captions come later through SetColumnCaptions.
    auto* headerItem = new QTreeWidgetItem(QStringList{QString(), QString(), QString()});
    headerItem->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    if (dateRightAligned)
        headerItem->setTextAlignment(DateColumn, Qt::AlignRight | Qt::AlignVCenter);
    setHeaderItem(headerItem);
    // After the header item, which resets the columns.
    setColumnWidth(NameColumn, NameWidth);
    setColumnWidth(SizeColumn, SizeWidth);
    setColumnWidth(DateColumn, DateWidth);
}

void PaneList::SetRows(const QList<PaneRow>& given) {
    clear();
    // The given rows are kept beside the items, item i standing for rows[i]; the Selected methods
    // read from this copy.
    rows = given;
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const PaneRow& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{row.name, row.size, row.date});
        item->setData(NameColumn, KindRole, static_cast<int>(row.kind));
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (dateRightAligned)
            item->setTextAlignment(DateColumn, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    addTopLevelItems(items);
}

QStringList PaneList::Captions() const {
    QStringList captions;
    for (int i = 0; i < topLevelItemCount(); ++i)
        captions << topLevelItem(i)->text(NameColumn);
    return captions;
}

QString PaneList::SelectedCaption() const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            return topLevelItem(i)->text(NameColumn);
    return {};
}

PaneRow PaneList::RowOf(const QTreeWidgetItem* item) {
    return PaneRow{item->text(NameColumn), item->text(SizeColumn), item->text(DateColumn),
                   static_cast<RowKind>(item->data(NameColumn, KindRole).toInt())};
}

QList<int> PaneList::SelectedIndexes() const {
    QList<int> indexes;
    // Bounded by both counts so that rows.at never goes out of range.
    for (int i = 0; i < topLevelItemCount() && i < rows.size(); ++i)
        if (topLevelItem(i)->isSelected())
            indexes.append(i);
    return indexes;
}

QList<PaneRow> PaneList::SelectedRows() const {
    QList<PaneRow> selected;
    for (const int i : SelectedIndexes())
        selected.append(rows.at(i));
    return selected;
}

std::optional<PaneRow> PaneList::SelectedRow() const {
    const QList<int> indexes = SelectedIndexes();
    if (indexes.isEmpty())
        return std::nullopt;
    // The first selected row in list order, which is not necessarily the current item.
    return rows.at(indexes.first());
}

void PaneList::SelectFirstRow() {
    if (topLevelItemCount() == 0)
        return;
    clearSelection();
    // Making row 0 current as well lets keyboard movement start from it.
    setCurrentItem(topLevelItem(0));
    topLevelItem(0)->setSelected(true);
}

void PaneList::SetColumnCaptions(const QString& name, const QString& size, const QString& date) {
    headerItem()->setText(NameColumn, name);
    headerItem()->setText(SizeColumn, size);
    headerItem()->setText(DateColumn, date);
}

bool PaneList::HasMoreRowsThanFit() const {
    const int rows = topLevelItemCount();
    if (rows == 0)
        return false;
    // Worked out from the list's own size rather than from the scroll bar,
    // which is only updated once the list has been laid out on screen.
    const int rowHeight = std::max(1, sizeHintForRow(0));
    int room = height() - 2 * frameWidth();
    if (!header()->isHidden())
        room -= header()->sizeHint().height();
    return rows * rowHeight > room;
}

void PaneList::LayoutColumns() {
    const int margin = HasMoreRowsThanFit() ? MarginWithScrollBar : MarginWithoutScrollBar;
    // For example, width 400 with size 90, date 130 and a scroll bar margin of 21 gives a name
    // column of 159.
    setColumnWidth(NameColumn, width() - columnWidth(SizeColumn) - columnWidth(DateColumn) - margin);
}

bool PaneList::event(QEvent* event) {
    // Tab moves the focus to the other list: the key handler decides, before
    // the widget's own focus chain takes the key.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // When no handler is set or it declines, Tab and Backtab go on to the default focus chain.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && keyHandler && keyHandler(key))
            return true;
    }
    return QTreeWidget::event(event);
}

void PaneList::keyPressEvent(QKeyEvent* event) {
    // Keys the handler declines get the tree widget's default handling.
    if (keyHandler && keyHandler(event))
        return;
    QTreeWidget::keyPressEvent(event);
}

void PaneList::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // Emitted after the base handler, so the list already has the focus when PaneFocus reacts.
    Q_EMIT paneActivated();
}

void PaneList::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    // Any press in the list, even on empty space, activates this pane.
    Q_EMIT paneActivated();
}
