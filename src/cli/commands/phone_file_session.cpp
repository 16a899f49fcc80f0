// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/phone_file_session.h"

#include "cli/lib/cli_context.h"
#include "cli/lib/cli_program.h"
#include "cli/lib/terminal_progress.h"
#include "cli/lib/terminal_prompt.h"
#include "cli/lib/usage_error.h"
#include "common/chyba.h"
#include "common/language_file.h"
#include "common/language_table.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The texts the engines take from the language table (no space, the
// transfer was cancelled, ...) in English, as the desktop program's default.
void loadMessages() {
    // Runs only while the table is still empty. If the English file cannot be read, the table
    // stays unloaded and nothing is thrown.
    if (LanguageTable::loaded())
        return;
    if (const std::optional<QStringList> lines = ReadLanguageFile(LanguageFilePath(QStringLiteral("EN"))))
        LanguageTable::setLines(*lines);
}

}  // namespace

QStringList SplitPhonePath(const QString& path) {
    // Splits on "/" or "\\" and drops empty parts: "/mmc//Pictures\\" gives ["mmc", "Pictures"].
    // An empty path or one made only of separators is a usage error.
    const QStringList components = path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    if (components.isEmpty())
        throw UsageError(QStringLiteral("no phone path given (for example mmc/Pictures)"));
    for (const QString& component : components) {
        if (component == QLatin1String(".") || component == QLatin1String(".."))
            throw UsageError(QStringLiteral("the phone path %1 may not contain \".\" or \"..\"").arg(path));
    }
    return components;
}

// Applies the command line's port settings to the engine's port and registers this session as the
// listing sink, so listingComplete receives folder documents.
PhoneFileSession::PhoneFileSession(CliContext& cli)
    : engine(state, view), transfers(state, engine, *this), context(cli) {
    loadMessages();
    context.applyTo(engine.port);
    engine.pauseSteps();  // nothing runs on the main port here
    engine.setListingSink(this);
}

PhoneFileSession::~PhoneFileSession() = default;

// Only records the folder in the shared state and resets setPathIndex; nothing is sent here. An
// empty list stands for the top level.
void PhoneFileSession::openPhoneFolder(const QStringList& components) {
    state.moPath = components;
    state.setPathIndex = 0;
}

// A Chyba is turned into an exit code or a single message. If the prompt already holds an error,
// the command just returns Failure; otherwise the message is thrown again, trimmed, with a generic
// text when it is blank. Other exceptions pass through.
int PhoneFileSession::run(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Chyba& failure) {
        // A broken line has been reported by the link already; one line is
        // enough.
        if (!context.prompt.lastError().isEmpty())
            return CliExit::Failure;
        throw Chyba(failure.message().trimmed().isEmpty() ? QStringLiteral("the operation failed")
                                                          : failure.message().trimmed());
    }
    return CliExit::Success;
}

int PhoneFileSession::runTransfer(TransferEngine& transfer) {
    TerminalProgress progress;
    const QString label = transfer.fileName();
    QObject::connect(&transfer, &TransferEngine::progressChanged, &transfer,
                     [&](std::int64_t done, std::int64_t total) {
                         // Only downloads and uploads show progress; progress signals in other
                         // modes are ignored.
                         if (transfer.mode() == TransferMode::Download || transfer.mode() == TransferMode::Upload)
                             progress.show(label, done, total);
                     });
    const int result = transfer.runToEnd();
    progress.finish();
    return result;
}

int PhoneFileSession::runPurpose(const TransferRequest& request) {
    const TransferJob job{request};
    state.opStep = LinkStep::FirstCommand;
    TransferEngine transfer(state, engine, job);
    // transferDialog points at the local transfer only while it runs, so listingComplete can close
    // it, and it is cleared before the transfer goes out of scope.
    state.transferDialog = &transfer;
    const int result = transfer.runToEnd();
    state.transferDialog = nullptr;
    // The figures are copied whatever the result.
    figures = transfer.memoryFigures();
    if (result == WindowResult::Done)
        return CliExit::Success;
    if (!context.prompt.lastError().isEmpty())
        return CliExit::Failure;
    throw Chyba(transfer.failure().isEmpty() ? QStringLiteral("the phone did not answer") : transfer.failure());
}

int PhoneFileSession::listFolder() { return runPurpose(ListFolderRequest{}); }

int PhoneFileSession::readMemoryFigures() { return runPurpose(MemoryFiguresRequest{}); }

// Stores the document and marks the link ready. If a transfer is running, it also sets the step to
// Idle and closes that transfer with Done, the result runPurpose counts as success.
void PhoneFileSession::listingComplete(const QByteArray& document) {
    listing = document;
    state.linkReady = true;
    if (TransferDialogHandle* dialog = state.transferDialog) {
        state.opStep = LinkStep::Idle;
        dialog->close(WindowResult::Done);
    }
}
