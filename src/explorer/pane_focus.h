// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>

class PaneList;
class PathBar;

// Exactly one of the two file panes is active: its path bar shows the
// active-title colour and its list has the input focus. Clicking a path bar,
// clicking in a list and a list receiving the focus activate that pane;
// commands act on the active pane.
class PaneFocus : public QObject {
    Q_OBJECT
public:
    enum class Side { Computer, Phone };

    PaneFocus(PathBar* pcBar, PaneList* pcList, PathBar* moBar, PaneList* moList, QObject* parent = nullptr);

    void Activate(Side side);
    Side Active() const;

Q_SIGNALS:
    void activated(PaneFocus::Side side);

private:
    PathBar* pcBar;
    PaneList* pcList;
    PathBar* moBar;
    PaneList* moList;
};
