// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

// Runs the event loop until `condition` holds or `timeoutMs` passes; returns
// whether it held. Tests wait for the event that must come, with a generous
// bound, never for a fixed time.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
