// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Set while a pane command runs. A copy or delete waits for the phone between
// entries and lets events run meanwhile; navigation, another command, a
// favourite jump or closing the window must not change the folders under it,
// so all of them look here first.
class CommandBusy {
public:
    bool active() const { return depth > 0; }

    // Asked for by closing the window during a command: the command stops
    // before its next entry.
    void requestCancel() { cancel = true; }
    bool cancelRequested() const { return cancel; }

    // Marks a command as running for its lifetime.
    class Scope {
    public:
        explicit Scope(CommandBusy& busy) : busy(busy) { ++busy.depth; }
        ~Scope() {
            if (--busy.depth == 0)
                busy.cancel = false;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CommandBusy& busy;
    };

private:
    int depth = 0;
    bool cancel = false;
};
