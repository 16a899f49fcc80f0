// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/language_table.h"
#include "explorer/computer_pane.h"
#include "explorer/explorer_tab.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

// The explorer tab without a phone, shown, with every language line reading
// "L<n> ".
class TwoPanes : public ::testing::Test {
protected:
    // The references bind to panes that the tab owns; tab is declared before them, so it is fully
    // built when they bind.
    TwoPanes() : pc(*tab.pcPane), mo(*tab.moPane), focus(*tab.paneFocus) {
        // Every language line reads "L1 ", "L2 " and so on up to LanguageTable::LineCount, each
        // with its trailing space.
        QStringList lines;
        for (int n = 1; n <= LanguageTable::LineCount; ++n)
            lines << QStringLiteral("L%1 ").arg(n);
        LanguageTable::setLines(lines);
        tab.resize(900, 600);
        // The computer list gets a fixed 440 by 500 area below a 50-pixel top strip inside the 900
        // by 600 tab.
        pc.listPC->setGeometry(0, 50, 440, 500);
    }

    // The constructor leaves the tab hidden; this shows it and makes it the active window.
    void ShowTab() {
        tab.show();
        QApplication::setActiveWindow(&tab);
    }

    TExplorerTab tab;
    ComputerPane& pc;
    PhonePane& mo;
    PaneFocus& focus;
};
