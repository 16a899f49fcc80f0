// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/install_form.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "installer/descriptor_file.h"
#include "installer/phone_folders.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Design size and places.
constexpr int DesignWidth = 465;
constexpr int DesignHeight = 250;
// The window's height in theme mode; the three values after it place the theme path label and set
// how far the window widens to fit it.
constexpr int ThemeHeight = 125;
constexpr int ThemeLabelTop = 40;
constexpr int WidestThemeLabel = 430;
constexpr int ThemeLabelMargin = 35;
constexpr int Margin = 8;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 25;
// The progress bar and the buttons keep their distance from the bottom
// edge, so they stay in the lower window of theme mode.
constexpr int ProgressFromBottom = 62;
// Both distances are measured from the bottom edge. At the design height of 250 the bar's top is
// at 188 and the buttons' at 216; at the theme height of 125 they are at 63 and 91.
constexpr int ButtonsFromBottom = 34;

}  // namespace

// The session is declared before the three references, so it exists when they bind to its fields.
// The window and the session thus share one copy of each path, and the form acts as the session's
// view.
TForm9::TForm9(QWidget* parent)
    : QDialog(parent),
      session(*this),
      jadPath(session.jadPath),
      jarPath(session.jarPath),
      themePath(session.themePath) {
    setObjectName("Form9");
    setModal(true);
    resize(DesignWidth, DesignHeight);

    // These Czech texts are replaced from the language table in FormShow.
    RadioGroup1 = new QGroupBox(QStringLiteral("Druh instalace"), this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(Margin, Margin, 200, 72);
    Radio1 = new QRadioButton(QStringLiteral("Java hra"), RadioGroup1);
    Radio1->setObjectName("Radio1");
    Radio2 = new QRadioButton(QStringLiteral("Java aplikace"), RadioGroup1);
    Radio2->setObjectName("Radio2");
    auto* kinds = new QVBoxLayout(RadioGroup1);
    kinds->addWidget(Radio1);
    kinds->addWidget(Radio2);

    Button1 = new QPushButton(QStringLiteral("Vytvořit"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(DesignWidth - Margin - ButtonWidth, Margin + 8, ButtonWidth, ButtonHeight);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->move(Margin, 90);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->move(Margin, 110);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->move(Margin, 134);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    BitBtn1 = new QPushButton(QStringLiteral("Instalovat"), this);
    BitBtn1->setObjectName("BitBtn1");
    // Install stays disabled until a kind is chosen with both files present, or until the window
    // shows a theme.
    BitBtn1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("Zavřít"), this);
    Button2->setObjectName("Button2");
    // First placement; resizeEvent repeats it at every change of size.
    PlaceBottomRow();

    connect(Radio1, &QRadioButton::clicked, this, &TForm9::Radio1Click);
    connect(Radio2, &QRadioButton::clicked, this, &TForm9::Radio2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm9::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
}

TForm9::~TForm9() = default;

void TForm9::SetInstallPort(const QString& name, int speed) {
    // The port is opened only by Install, so settings made here before the window runs are the
    // ones used.
    session.Port1.Port = name;
    session.Port1.baudRate = BaudRateFromNumber(speed);
}

void TForm9::showEvent(QShowEvent* event) {
    // FormShow runs only on the first show, because the paths are set after construction and
    // before exec.
    if (!shown) {
        shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TForm9::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Keeps the bar and buttons at the bottom when theme mode shrinks the height.
    PlaceBottomRow();
}

void TForm9::PlaceBottomRow() {
    const int w = width();
    const int h = height();
    ProgressBar1->setGeometry(Margin, h - ProgressFromBottom, w - 2 * Margin, 17);
    BitBtn1->setGeometry(Margin, h - ButtonsFromBottom, ButtonWidth, ButtonHeight);
    Button2->setGeometry(w - Margin - ButtonWidth, h - ButtonsFromBottom, ButtonWidth, ButtonHeight);
}

void TForm9::FormShow() {
    RadioGroup1->setTitle(LanguageText(LangLine::KindOfInstallation));
    Radio1->setText(LanguageText(LangLine::JavaGame));
    Radio2->setText(LanguageText(LangLine::JavaApplication));
    Button1->setText(LanguageText(LangLine::Create));
    Button2->setText(LanguageText(LangLine::Close));
    BitBtn1->setText(LanguageText(LangLine::Install));
    session.idleTicks = 0;

    // In theme mode the kind choice, Create, Close and the descriptor labels are hidden, leaving
    // the path and Install, which is enabled at once for the themes folder.
    if (session.themeMode()) {
        setWindowTitle(QStringLiteral("Telvorin Theme Installer"));
        for (QWidget* w : {static_cast<QWidget*>(RadioGroup1), static_cast<QWidget*>(Button1),
                           static_cast<QWidget*>(Button2), static_cast<QWidget*>(Label1),
                           static_cast<QWidget*>(Label3)})
            w->hide();
        Label2->setText(themePath);
        Label2->adjustSize();
        Label2->move(Margin, ThemeLabelTop);
        // A label wider than 430 widens the window, so 500 gives 535; otherwise the window keeps
        // its current width of 465.
        const int width = Label2->width() > WidestThemeLabel ? Label2->width() + ThemeLabelMargin : this->width();
        resize(width, ThemeHeight);
        BitBtn1->setEnabled(true);
        session.targetName = PhoneFolders::Themes;
        return;
    }
    setWindowTitle(QStringLiteral("Telvorin Java Installer"));
    Label1->setText(jadPath);
    Label2->setText(jarPath);
    // Without a descriptor, advice is shown in its place; Install stays disabled until one is
    // created and a kind is chosen.
    if (!QFileInfo::exists(jadPath)) {
        Label3->setText(LanguageText(LangLine::DescriptorMissing) + u'\n' +
                        LanguageText(LangLine::CreateDescriptorAdvice));
        Label1->clear();
    } else {
        Label3->setText(LanguageText(LangLine::DescriptorReady));
        Button1->setText(LanguageText(LangLine::CreateAgain));
    }
    for (QLabel* label : {Label1, Label2, Label3})
        label->adjustSize();
}

void TForm9::Radio1Click() { ChooseKind(PhoneFolders::Games); }

void TForm9::Radio2Click() { ChooseKind(PhoneFolders::Applications); }

void TForm9::ChooseKind(const QByteArray& folder) {
    // Ignored once an installation has started. Install is enabled only when both files exist, so
    // with the descriptor missing the choice is applied later by ShowDescriptorReady.
    if (session.stage() != InstallerSession::Stage::Idle)
        return;
    if (QFileInfo::exists(jadPath) && QFileInfo::exists(jarPath)) {
        BitBtn1->setEnabled(true);
        session.targetName = folder;
    }
}

void TForm9::BitBtn1Click() {
    // When Install fails, the controls stay enabled for another try.
    if (!session.Install())
        return;
    // From here to the end the files and the folder stay as they are.
    for (QWidget* w : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(Radio1),
                       static_cast<QWidget*>(Radio2), static_cast<QWidget*>(Button1)})
        w->setEnabled(false);
}

void TForm9::Button1Click() {
    // Answering no to the overwrite question leaves the existing descriptor untouched.
    if (QFileInfo::exists(jadPath) &&
        !Prompt::current().askYesNo(QFileInfo(jadPath).fileName() + LanguageText(LangLine::AlreadyExistsOverwrite)))
        return;
    const DescriptorOutcome outcome = CreateDescriptor(jarPath, jadPath);
    switch (outcome.kind) {
    case DescriptorOutcome::Kind::NoManifest:
        Prompt::current().showError(LanguageText(LangLine::DescriptorCannotBeCreated) +
                                    (outcome.detail.isEmpty() ? QString() : u'\n' + outcome.detail));
        return;
    case DescriptorOutcome::Kind::CannotWrite:
        Prompt::current().showError(LanguageText(LangLine::FileError) + jadPath + QStringLiteral(" (") +
                                    outcome.detail + u')');
        return;
    case DescriptorOutcome::Kind::Created:
        ShowDescriptorReady();
        return;
    }
}

void TForm9::ShowDescriptorReady() {
    Label1->setText(jadPath);
    Button1->setText(LanguageText(LangLine::CreateAgain));
    Label3->setText(LanguageText(LangLine::DescriptorReady));
    for (QLabel* label : {Label1, Label3})
        label->adjustSize();
    // Sibling radio buttons are exclusive, so unequal states mean exactly one kind is chosen, and
    // that choice sets the target.
    if (Radio1->isChecked() != Radio2->isChecked()) {
        BitBtn1->setEnabled(true);
        session.targetName = Radio1->isChecked() ? PhoneFolders::Games : PhoneFolders::Applications;
    }
}

// Close, like Escape or the title-bar close through reject, ends the modal run with 2, cancelled.
void TForm9::Button2Click() { done(2); }

void TForm9::reject() { done(2); }

void TForm9::setProgress(qint64 position, qint64 maximum) {
    // The casts fit, since no file beyond MaxInstallFileSize, 16 MiB, is ever uploaded.
    ProgressBar1->setMaximum(int(maximum));
    ProgressBar1->setValue(int(position));
}

bool TForm9::askFinish(const QString& question) { return Prompt::current().askYesNo(question); }

void TForm9::showError(const QString& text) { Prompt::current().showError(text); }

void TForm9::closeWithResult(int result) { done(result); }
