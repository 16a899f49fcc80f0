// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// The answers of the five-answer prompt, numbered as the prompt window's
// results.
enum class ChoiceAnswer : int { Cancel = 2, Yes = 6, No = 7, NoToAll = 9, YesToAll = 10 };

// Every message box, input box and question of the program goes through this
// one interface. The windows install the real one (message boxes titled
// "Telvorin Controller", the five-answer prompt); tests install one that
// answers from a script and records what was shown.
class Prompt {
public:
    virtual ~Prompt() = default;

    // Error icon, OK button.
    virtual void showError(const QString& text) = 0;
    // Information icon, OK button.
    virtual void showInfo(const QString& text) = 0;
    // Yes and No buttons with the information icon; true for Yes.
    virtual bool askYesNo(const QString& question) = 0;
    // The five-answer prompt.
    virtual ChoiceAnswer askChoice(const QString& question) = 0;
    // One line of text; nothing when the user cancels.
    virtual std::optional<QString> askText(const QString& label, const QString& initial) = 0;

    // The prompt in use. Until one is installed, a headless prompt writes
    // messages to standard error and answers every question with "no".
    static Prompt& current();
    // Installs `prompt` (not owned) or, with nullptr, the headless default.
    static void install(Prompt* prompt);
};

// How a dialog closed: the connecting and settings dialogs end done or
// cancelled, the transfer dialog also with the two reasons a transfer is
// refused.
namespace WindowResult {
constexpr int Done = 1;
constexpr int Cancelled = 2;
constexpr int NoSpace = 7;
constexpr int PathTooLong = 9;
}  // namespace WindowResult
