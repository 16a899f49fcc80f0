// SPDX-License-Identifier: GPL-3.0-or-later
// The computer pane's Instalovat entry (Ctrl+I) opens the installer for the
// selected archive, and the folder is listed again when it closes, so a
// descriptor made in the window shows in the pane.
#include "explorer/computer_pane.h"
#include "explorer/pane_list.h"
#include "installer/windows/install_form.h"
#include "settings_fixture.h"
#include "shell/lib/main_window.h"
#include "support/qt_print.h"
#include "support/scripted_prompt.h"
#include "support/wait.h"
#include "support/zip_maker.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
class InstallEntry : public IsolatedSettings {};
}  // namespace

TEST_F(InstallEntry, OpensTheInstallerAndTheNewDescriptorIsListed) {
    ScriptedPrompt prompt;
    QTemporaryDir pc;
    ASSERT_TRUE(MakeZip(pc.filePath(QStringLiteral("hra.jar")), {{"META-INF/MANIFEST.MF", "MIDlet-Name: Hra\n"}}));
    TForm3 form;
    form.show();
    QApplication::setActiveWindow(&form);
    form.pcPane->PCFolderListing(pc.path() + u'/');
    const QList<QTreeWidgetItem*> rows = form.listPC->findItems(QStringLiteral("hra.jar"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    form.listPC->setCurrentItem(rows.first());
    form.listPC->setFocus();
    ASSERT_TRUE(waitUntil([&] { return form.listPC->hasFocus(); }));

    QString opened;
    QTimer::singleShot(0, [&] {
        if (auto* installer = qobject_cast<TForm9*>(QApplication::activeModalWidget())) {
            opened = installer->jarPath;
            installer->Button1->click();  // make the descriptor
            installer->Button2->click();
        }
    });
    QTest::keyClick(form.listPC, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(opened, pc.filePath(QStringLiteral("hra.jar")));
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join(u'\n').toStdString();
    EXPECT_TRUE(form.listPC->Captions().contains(QStringLiteral("hra.jad"))) << form.listPC->Captions().join(u' ').toStdString();
}
