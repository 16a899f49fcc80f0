// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/windows/transfer_dialog.h"

#include "obex/transfer_engine.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int DesignWidth = 390;
constexpr int DesignHeight = 115;
constexpr int LabelMargin = 80;       // the dialog is this much wider than its widest label
constexpr int ProgressMargin = 58;    // the bar is this much narrower than the dialog
// The bar counts in steps of this scale, so files of 2 GiB and more fit its
// int range.
constexpr int ProgressScale = 10000;

}  // namespace

TForm6::TForm6(TransferEngine& engine, QWidget* owner) : QDialog(owner), engine(engine) {
    setObjectName(QStringLiteral("Form6"));
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Kopíruji..."));
    resize(DesignWidth, DesignHeight);
    setSizeGripEnabled(true);

    Label2 = new QLabel(this);
    Label1 = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, ProgressScale);
    ProgressBar1->setValue(0);
    rateLabel = new QLabel(this);
    rateLabel->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1, 0, Qt::AlignHCenter);
    layout->addWidget(rateLabel);

    connect(&engine, &TransferEngine::textsChanged, this, &TForm6::showTexts);
    connect(&engine, &TransferEngine::progressChanged, this, &TForm6::showProgress);
    connect(&engine, &TransferEngine::finishedWith, this, [this](int result) { done(result); });
    showTexts();
    ProgressBar1->setValue(0);
}

// Shows the dialog only while the engine still has work: FormCreate can end the engine at once (a
// path that is too long, a port that cannot be opened), and its finishedWith signal then comes
// before exec, so the early result is returned without opening the window.
int TForm6::run() {
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    engine.FormCreate();
    if (engine.finished())
        return engine.windowResult();
    exec();
    return engine.windowResult();
}

void TForm6::showTexts() {
    setWindowTitle(engine.caption());
    Label2->setText(engine.upperLabel());
    Label1->setText(engine.lowerLabel());
    widenToLabels();
}

void TForm6::widenToLabels() {
    const int widest = std::max(Label1->sizeHint().width(), Label2->sizeHint().width());
    // The window only widens to fit a longer label; it never shrinks back for a shorter one.
    if (widest + LabelMargin > width())
        resize(widest + LabelMargin, height());
    ProgressBar1->setFixedWidth(std::max(0, width() - ProgressMargin));
}

void TForm6::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ProgressBar1->setFixedWidth(std::max(0, width() - ProgressMargin));
}

void TForm6::showProgress(std::int64_t done, std::int64_t total) {
    // Scales to the bar's fixed range: for example, 1,500,000,000 of 3,000,000,000 bytes gives
    // 1,500,000,000 × 10000 / 3,000,000,000 = 5000, half the bar. Bytes above the total count as
    // the total, and a zero total shows an empty bar.
    ProgressBar1->setValue(total > 0 ? int(std::min<std::int64_t>(done, total) * ProgressScale / total) : 0);
    // The clock starts with the first progress report, so the rate is measured from that report.
    if (!clock.isValid())
        clock.start();
    rate.sample(done, clock.elapsed());
    rateLabel->setText(rate.text(total));
}

void TForm6::closeEvent(QCloseEvent* event) {
    // The window stays until the engine has cleaned up after the cancel.
    if (!engine.finished()) {
        // The cancel may end the engine at once, or it may first wait for the reply on its way and
        // remove the upload's temporary file. In that case the close is ignored, and the window
        // ends later through finishedWith.
        engine.cancel();
        if (!engine.finished()) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

// Escape and other rejections take the same cancel path as closing the window.
void TForm6::reject() {
    if (!engine.finished()) {
        engine.cancel();
        if (!engine.finished())
            return;
    }
    QDialog::reject();
}
