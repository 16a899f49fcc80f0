#include "shell/lib/phone_operations.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/computer_pane.h"
#include "explorer/pane_commands.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "obex/windows/transfer_dialog.h"
#include "shell/lib/main_window.h"

namespace {

bool isFolderCaption(const QString& caption) {
    return caption.size() >= 2 && caption.startsWith(QLatin1Char('[')) && caption.endsWith(QLatin1Char(']'));
}

// A folder row's name without its brackets; "[..]" is no entry.
QString entryName(const QString& caption) {
    if (caption == QLatin1String("[..]"))
        return {};
    return isFolderCaption(caption) ? caption.mid(1, caption.size() - 2) : caption;
}

}  // namespace

PhoneOperations::PhoneOperations(TForm3& window)
    : transfers(window.link, window.engine, *this), window(window) {}

bool PhoneOperations::linkOnline() const { return window.port.Connected(); }

QString PhoneOperations::pcPath() const { return window.pcPane->pcPath; }

bool PhoneOperations::listAfterDelete() const {
    // A pane command lists the folder itself once all its entries are done.
    if (window.paneCommands->busy.active())
        return false;
    return window.ListMO->selectedItems().size() < 2;
}

bool PhoneOperations::listAfterUpload() const {
    if (window.paneCommands->busy.active())
        return false;
    // A folder's files, or several selected files: only the last lists.
    const QList<QTreeWidgetItem*> selected = window.listPC->selectedItems();
    if (selected.size() > 1)
        return false;
    return selected.isEmpty() || !isFolderCaption(selected.first()->text(PaneList::NameColumn));
}

int PhoneOperations::runTransfer(TransferEngine& engine) {
    TForm6 dialog(engine, &window);
    return dialog.run();
}

void PhoneOperations::phonePathChanged() { window.sMOCesta->setText(PhonePane::PathText(window.link.moPath)); }

void PhoneOperations::deleteSelectedPhoneEntry() {
    window.link.opStep = 0;
    const QString name = entryName(window.ListMO->SelectedCaption());
    if (name.isEmpty())
        return;
    window.link.deleteName = name;
    transfers.DeletePhoneEntry();
}

void PhoneOperations::NahratSoubor() {
    window.link.opStep = 0;
    transfers.NahratSoubor();
}

void PhoneOperations::DownloadToPC() {
    window.link.opStep = 0;
    const QString caption = window.ListMO->SelectedCaption();
    if (caption.isEmpty() || isFolderCaption(caption))
        return;
    transfers.DownloadToPC(caption);
}

void PhoneOperations::sbPrejmenovatClick() {
    window.link.opStep = 0;
    const QString caption = window.ListMO->SelectedCaption();
    const QString name = entryName(caption);
    if (name.isEmpty() || window.ListMO->selectedItems().size() > 1)
        return;
    const std::optional<QString> answer =
        Prompt::current().askText(LanguageText(LangLine::NewNameFor) + caption + QStringLiteral(": "), QString());
    if (!answer || answer->isEmpty())
        return;
    window.link.moveSourceName = name;
    window.link.moveTargetName = *answer;
    transfers.MovePhoneEntry();
}
