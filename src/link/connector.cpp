// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/connector.h"

#include "common/prompt.h"
#include "link/link_engine.h"
#include "link/link_state.h"

#include <exception>

namespace {
constexpr int OpenAttemptIntervalMs = 2000;
// The sixth failed attempt gives up.
constexpr std::int32_t OpenFailuresTolerated = 5;
}  // namespace

Connector::Connector(LinkState& state, LinkEngine& engine, QObject* parent)
    : QObject(parent), link(state), engine(engine) {
    // A precise timer keeps the attempts 2 s apart rather than up to 5 %
    // early.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(OpenAttemptIntervalMs);
    connect(&Timer1, &QTimer::timeout, this, &Connector::Timer1Timer);
}

void Connector::start() {
    // The first attempt at once, from the dialog's own event loop; the
    // others 2 s apart.
    Timer1.start();
    QTimer::singleShot(0, this, [this] {
        if (Timer1.isActive())
            Timer1Timer();
    });
}

void Connector::stop() {
    Timer1.stop();
    link.opStep = LinkStep::Idle;
    engine.pauseSteps();
    engine.stopWatchdog();
    link.noReplyCount = 0;
}

void Connector::Timer1Timer() {
    try {
        engine.port.Open();
    } catch (const std::exception&) {
        // The port may be held by another program or the cable not yet
        // plugged in: the next tick tries again.
        if (++openFailCount > OpenFailuresTolerated) {
            Timer1.stop();
            openFailCount = 0;
            Q_EMIT finished(WindowResult::Cancelled);
        }
        return;
    }
    Timer1.stop();
    if (link.opStep == LinkStep::PortOnly) {
        link.opStep = LinkStep::Idle;
        Q_EMIT finished(WindowResult::Done);
        return;
    }
    Q_EMIT listingStarted();
    openFailCount = 0;
    engine.startPhoneListing();
}
