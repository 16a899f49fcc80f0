// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "installer/installer_session.h"
#include "installer/installer_view.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The installer window: a Java game or application (archive and
// descriptor) or a theme, copied into the phone through the installer port.
// Shown modally; its result is 1 when finished or confirmed, 2 when
// cancelled or failed.
class TForm9 : public QDialog, public InstallerView {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    QGroupBox* RadioGroup1;
    QRadioButton* Radio1;  // Java game
    QRadioButton* Radio2;  // Java application
    QLabel* Label1;        // descriptor path
    QLabel* Label2;        // archive or theme path
    QLabel* Label3;        // advice, bold
    QPushButton* BitBtn1;  // install
    QPushButton* Button1;  // create the descriptor
    QPushButton* Button2;  // close
    QProgressBar* ProgressBar1;

    // The installation itself, with the port Port1 and the poll Timer1.
    InstallerSession session;
    QString& jadPath;
    QString& jarPath;
    QString& themePath;

    // Applies the installer port's name and speed to Port1.
    void SetInstallPort(const QString& name, int speed);

    void FormShow();
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void Radio1Click();
    void Radio2Click();

    // InstallerView.
    void setProgress(qint64 position, qint64 maximum) override;
    bool askFinish(const QString& question) override;
    void showError(const QString& text) override;
    void closeWithResult(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void ChooseKind(const QByteArray& folder);
    void ShowDescriptorReady();
    void PlaceBottomRow();

    bool shown = false;
};
