// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "obex/codec/transfer_rate.h"

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>

class QLabel;
class QProgressBar;
class TransferEngine;

// The transfer dialog's window: caption and labels by mode, the progress bar,
// the transfer rate and the time left. Closing it cancels the transfer; the
// window ends when its engine has finished, with the engine's result.
class TForm6 : public QDialog {
    Q_OBJECT
public:
    TForm6(TransferEngine& engine, QWidget* owner);

    QLabel* Label2;  // upper: the file
    QLabel* Label1;  // lower: where it goes
    QProgressBar* ProgressBar1;
    QLabel* rateLabel;

    // FormCreate of the engine, then the modal run; the engine's result.
    int run();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTexts();
    void showProgress(std::int64_t done, std::int64_t total);
    void widenToLabels();

    TransferEngine& engine;
    TransferRate rate;
    QElapsedTimer clock;
};
