#pragma once
#include <QString>
#include <optional>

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
    // The five-answer prompt: 6 yes, 10 yes to all, 7 no, 9 no to all, 2 cancel.
    virtual int askChoice(const QString& question) = 0;
    // One line of text; nothing when the user cancels.
    virtual std::optional<QString> askText(const QString& label, const QString& initial) = 0;

    // The prompt in use. Until one is installed, a headless prompt writes
    // messages to standard error and answers every question with "no".
    static Prompt& current();
    // Installs `prompt` (not owned) or, with nullptr, the headless default.
    static void install(Prompt* prompt);
};

// The window results shared by the dialogs and the choice prompt.
namespace WindowResult {
constexpr int Done = 1;
constexpr int Cancelled = 2;
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int NoSpace = 7;
constexpr int NoToAll = 9;
constexpr int PathTooLong = 9;
constexpr int YesToAll = 10;
}  // namespace WindowResult
