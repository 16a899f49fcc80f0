// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ends the event loop when the program is asked to end by a signal (SIGTERM,
// SIGINT, or SIGHUP from a closed terminal), so that it ends as if its window
// were closed: destructors run, the simulated phone of a demo run is stopped
// and temporary folders are removed. Call once, after the application object
// exists.
void QuitOnTerminationSignals();
