// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/computer_pane.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/size_number.h"
#include "explorer/elided_label.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/core/command_busy.h"
#include "explorer/core/computer_files.h"
#include "explorer/core/pc_folder.h"
#include "explorer/report_errors.h"
#include "explorer/volumes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>

namespace {

// Item data of the volume selector: the root path, or which special folder.
constexpr int SpecialRole = Qt::UserRole + 1;
// Volume items carry no SpecialRole data, so their value reads as 0 (NoSpecial). Only the two
// folder items added last carry Desktop or Documents.
enum Special { NoSpecial = 0, Desktop, Documents };

}  // namespace

// Splits the bytes into whole KiB and a remainder, and Truncate keeps the quotient. With Nearest,
// 1536 bytes is 1 KiB with rest 512; 1 is odd, so the result is 2. 2560 is 2 with rest 512 and
// stays 2. 1537 has rest 513 and becomes 2.
std::int64_t KibOf(std::int64_t bytes, ComputerPane::KibRounding rounding) {
    std::int64_t kib = bytes / 1024;
    const std::int64_t rest = bytes % 1024;
    // Nearest whole number, ties to the even one.
    if (rounding == ComputerPane::KibRounding::Nearest && (rest > 512 || (rest == 512 && kib % 2 == 1)))
        ++kib;
    return kib;
}

// The controls are children of the tab. The selector goes through ReportingErrors because
// Combo1Select throws Chyba when a special folder cannot be found.
ComputerPane::ComputerPane(QWidget* tab) : QObject(tab) {
    Combo1 = new QComboBox(tab);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false);
    Label1 = new ElidedLabel(tab);
    Label1->setObjectName("Label1");
    Button1 = new QPushButton(QStringLiteral("\\"), tab);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(QStringLiteral(".."), tab);
    Button2->setObjectName("Button2");
    sPCCesta = new PathBar(tab);
    sPCCesta->setObjectName("sPCCesta");
    Button16 = new QPushButton(QStringLiteral("*"), tab);
    Button16->setObjectName("Button16");
    listPC = new PaneList(false, tab);
    listPC->setObjectName("listPC");
    listPC->SetColumnCaptions(QStringLiteral("Jméno"), QStringLiteral("Velikost"), QStringLiteral("Datum"));

    connect(Combo1, &QComboBox::activated, this, [this](int index) { ReportingErrors([&] { Combo1Select(index); }); });
    connect(Button1, &QPushButton::clicked, this, &ComputerPane::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ComputerPane::Button2Click);
}

void ComputerPane::PCFolderListing(const QString& path) {
    // An up path such as "/a/b/.." is replaced by its parent "/a"; any other path is used as
    // given.
    if (path.endsWith(QLatin1String("/..")))
        pcPath = ParentFolderOf(path);
    else
        pcPath = path;
    // From here on the folder carries exactly one final "/". At a volume root both buttons are
    // disabled because there is no way up. A folder that cannot be read gives no rows but still
    // becomes the current folder.
    const QString folder = WithFinalSlash(pcPath);
    const bool root = IsVolumeRoot(folder);
    Button1->setEnabled(!root);
    Button2->setEnabled(!root);
    listPC->SetRows(ListComputerFolder(folder));
    pcPath = folder;
    sPCCesta->setText(pcPath);
    listPC->setFocus(Qt::OtherFocusReason);
    listPC->SelectFirstRow();
}

void ComputerPane::BuildDriveList() {
    // The earlier choice survives the rebuild while its index still exists. Otherwise the first
    // fixed volume is chosen; with no fixed volume that index stays -1 and no item is current.
    const int remembered = Combo1->currentIndex();
    Combo1->clear();
    int firstFixed = -1;
    for (const VolumeEntry& volume : ListVolumes()) {
        // The item is shown as the root, two spaces and the type line. The root path itself is
        // stored as the item's data, which Combo1Select reads back.
        Combo1->addItem(volume.rootPath + QStringLiteral("  ") + LanguageText(DriveTypeLine(volume.type)),
                        volume.rootPath);
        if (volume.type == DriveType::Fixed && firstFixed < 0) {
            firstFixed = Combo1->count() - 1;
            if (pcPath.isEmpty())
                pcPath = volume.rootPath;
        }
    }
    // With no fixed volume and no earlier folder, the file system root becomes the starting
    // folder.
    if (pcPath.isEmpty())
        pcPath = QStringLiteral("/");
    Combo1->addItem(LanguageText(LangLine::Desktop));
    Combo1->setItemData(Combo1->count() - 1, Desktop, SpecialRole);
    Combo1->addItem(LanguageText(LangLine::Documents));
    Combo1->setItemData(Combo1->count() - 1, Documents, SpecialRole);
    Combo1->setCurrentIndex(remembered >= 0 && remembered < Combo1->count() ? remembered : firstFixed);
}

void ComputerPane::ShowDriveSpace(KibRounding rounding) {
    // An empty pcPath falls back to "/", so QStorageInfo always gets a path.
    const QStorageInfo storage(pcPath.isEmpty() ? QStringLiteral("/") : pcPath);
    Label1->setText(LanguageText(LangLine::FreeSpace) + FormatSizeNumber(KibOf(storage.bytesAvailable(), rounding)) +
                    QStringLiteral(" k ") + LanguageText(LangLine::MemoryOf) +
                    FormatSizeNumber(KibOf(storage.bytesTotal(), rounding)) + QStringLiteral(" k"));
}

// When no busy state has been set, nothing is blocked.
bool ComputerPane::Blocked() const { return commandBusy && commandBusy->active(); }

void ComputerPane::Combo1Select(int index) {
    if (Blocked())
        return;
    if (index < 0 || index >= Combo1->count())
        return;
    QString target;
    // Special items resolve to the desktop or documents folder; volume items give their stored
    // root path.
    switch (Combo1->itemData(index, SpecialRole).toInt()) {
    case Desktop:
        target = DesktopFolder();
        break;
    case Documents:
        target = DocumentsFolder();
        break;
    default:
        target = Combo1->itemData(index).toString();
    }
    if (target.isEmpty())
        throw Chyba(LanguageText(LangLine::DesktopOrDocumentsMissing));
    // The space label follows the new path before the folder is listed, truncated to whole KiB.
    pcPath = target;
    ShowDriveSpace(KibRounding::Truncate);
    PCFolderListing(pcPath);
}

void ComputerPane::ActivatePane() {
    if (focusGroup)
        focusGroup->Activate(PaneFocus::Side::Computer);
}

void ComputerPane::Button1Click() {
    if (Blocked())
        return;
    ActivatePane();
    pcPath = FirstFixedVolumeRoot();
    PCFolderListing(pcPath);
}

// The first row is selected before going up; GoUp checks Blocked itself as well.
void ComputerPane::Button2Click() {
    if (Blocked())
        return;
    ActivatePane();
    listPC->SelectFirstRow();
    GoUp();
}

void ComputerPane::EnterRow(const PaneRow& row) {
    if (Blocked())
        return;
    // File rows match neither branch, so entering one does nothing.
    if (row.kind == RowKind::Parent)
        GoUp();
    else if (row.kind == RowKind::Folder)
        PCFolderListing(JoinPath(pcPath, row.entryName()));
}

void ComputerPane::GoUp() {
    if (Blocked())
        return;
    // pcPath ends with "/", so "/a/b/" becomes "/a/b/..", which PCFolderListing turns into "/a".
    if (!IsVolumeRoot(pcPath))
        PCFolderListing(pcPath + QStringLiteral(".."));
}
