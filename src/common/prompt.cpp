// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/prompt.h"

#include <cstdio>

namespace {

// The prompt current() returns while none is installed: each call writes one line on standard
// error tagged with its kind, and every question gets the negative answer.
class HeadlessPrompt : public Prompt {
public:
    void showError(const QString& text) override { write("error", text); }
    void showInfo(const QString& text) override { write("info", text); }
    bool askYesNo(const QString& question) override {
        write("question", question);
        return false;
    }
    ChoiceAnswer askChoice(const QString& question) override {
        write("question", question);
        return ChoiceAnswer::Cancel;
    }
    std::optional<QString> askText(const QString& label, const QString&) override {
        write("input", label);
        return std::nullopt;
    }

private:
    // The text is converted to the local encoding, so it prints in the terminal's own characters.
    static void write(const char* kind, const QString& text) {
        std::fprintf(stderr, "Telvorin Controller %s: %s\n", kind, text.toLocal8Bit().constData());
    }
};

// A namespace-scope object, so current() can always return a valid reference.
HeadlessPrompt headless;
// Not owned; install(nullptr) sets it back to null, and current() falls back to the headless
// prompt.
Prompt* installed = nullptr;

}  // namespace

Prompt& Prompt::current() { return installed ? *installed : headless; }

void Prompt::install(Prompt* prompt) { installed = prompt; }
