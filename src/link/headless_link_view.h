// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/link_interfaces.h"

// The link's view where there is no window (the command-line program, the
// benchmarks): the file explorer is the tab in use and nothing is shown.
class HeadlessLinkView : public LinkView {
public:
    LinkTab visibleTab() const override { return LinkTab::Explorer; }
    void setStatusPanel(int, const QString&) override {}
    void setConnectCaption(const QString&) override {}
    void clearPhoneList() override {}
    void setPhoneNavigationEnabled(bool) override {}
    void setPhoneFavouritesEnabled(bool) override {}
    void focusComputerPane() override {}
};
