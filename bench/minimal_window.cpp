// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: the least a Qt program with the
// same shape of window does, a main window with a tab widget and a tree of
// 30 rows.
#include "shell/lib/first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTreeWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget;
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")});
    for (int i = 0; i < 30; ++i)
        new QTreeWidgetItem(tree, {QStringLiteral("row %1").arg(i), QString::number(i * 1024), QStringLiteral("2026-12-13")});
    tabs->addTab(tree, QStringLiteral("Files"));
    window.setCentralWidget(tabs);
    window.resize(901, 739);
    window.show();
    MarkWhenShown(window);
    return QApplication::exec();
}
