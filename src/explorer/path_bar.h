// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLabel>

// The path bar above a file pane. Its colour tells which pane is active: the
// active-title colour for the active pane, the inactive-title colour for the
// other. Clicking it activates its pane.
class PathBar : public QLabel {
    Q_OBJECT
public:
    explicit PathBar(QWidget* parent = nullptr);

    void SetActive(bool active);
    bool IsActive() const { return active; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool active = false;
};
