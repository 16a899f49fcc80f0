// SPDX-License-Identifier: GPL-3.0-or-later
// The installer window: its modes, when Install is offered, making the
// descriptor, the context-menu command that opens it, and one installation
// through the window at each line setting.
#include "installer/windows/install_command.h"
#include "installer/windows/install_form.h"
#include "installer/phone_folders.h"
#include "installer_rig.h"
#include "support/qt_print.h"
#include "support/scripted_prompt.h"
#include "support/zip_maker.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

const QByteArray Manifest = "MIDlet-Name: Hra\r\n";

class InstallFormTest : public ::testing::Test {
protected:
    // Every text in the window then reads "line <n>", so each check names the language line it
    // expects.
    void SetUp() override { LoadNumberedLanguageLines(); }
    QString path(const QString& name) const { return folder.filePath(name); }
    // The paths are set before the form is shown; the checks that follow right after showing find
    // them already in the labels.
    void javaForm(bool withDescriptor) {
        ASSERT_TRUE(MakeZip(path(QStringLiteral("hra.jar")), {{"META-INF/MANIFEST.MF", Manifest}}));
        if (withDescriptor) {
            QFile jad(path(QStringLiteral("hra.jad")));
            ASSERT_TRUE(jad.open(QIODevice::WriteOnly));
            // A stale descriptor, recognisable as "old" when it is left unchanged.
            jad.write("old");
        }
        form.jarPath = path(QStringLiteral("hra.jar"));
        form.jadPath = path(QStringLiteral("hra.jad"));
        form.show();
    }
    QByteArray descriptor() const {
        QFile jad(path(QStringLiteral("hra.jad")));
        // An unreadable descriptor gives "<missing>" instead of empty bytes.
        return jad.open(QIODevice::ReadOnly) ? jad.readAll() : QByteArray("<missing>");
    }

    // Members are destroyed in reverse order, so the form goes first, then the prompt, and the
    // folder last.
    QTemporaryDir folder;
    // Records questions and errors and answers yes/no questions from yesNoAnswers in turn.
    ScriptedPrompt prompt;
    TForm9 form;
};

}  // namespace

TEST_F(InstallFormTest, JavaWithoutDescriptorWaitsForTheDescriptorAndTheKind) {
    javaForm(false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Telvorin Java Installer"));
    EXPECT_EQ(form.RadioGroup1->title(), QStringLiteral("line 112"));
    EXPECT_EQ(form.Label1->text(), QString());
    EXPECT_EQ(form.Label2->text(), form.jarPath);
    EXPECT_EQ(form.Label3->text(), QStringLiteral("line 119\nline 120"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("line 115"));
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    // Choosing a kind alone does not turn Install on while there is no descriptor.
    form.Radio1->click();  // no descriptor yet
    EXPECT_FALSE(form.BitBtn1->isEnabled());

    form.Button1->click();
    // No descriptor existed, so it is made without asking.
    EXPECT_TRUE(prompt.questions.isEmpty());
    EXPECT_TRUE(descriptor().startsWith(Manifest));
    EXPECT_EQ(form.Label1->text(), form.jadPath);
    EXPECT_EQ(form.Label3->text(), QStringLiteral("line 118"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("line 116"));
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    // Radio1 chooses the games folder as the target.
    EXPECT_EQ(form.session.targetName, PhoneFolders::Games);
}

TEST_F(InstallFormTest, DescriptorMadeBeforeTheKindIsChosen) {
    javaForm(false);
    form.Button1->click();
    // A descriptor alone does not turn Install on; a kind must be chosen too.
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    form.Radio2->click();
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_EQ(form.session.targetName, PhoneFolders::Applications);
}

TEST_F(InstallFormTest, AnExistingDescriptorIsReplacedOnlyWhenConfirmed) {
    javaForm(true);
    // A descriptor already on disk puts the window straight into its second state.
    EXPECT_EQ(form.Label1->text(), form.jadPath);
    EXPECT_EQ(form.Label3->text(), QStringLiteral("line 118"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("line 116"));

    // The first click is answered no and the second yes.
    prompt.yesNoAnswers = {false, true};
    form.Button1->click();
    // Line 55 begins with its own space.
    EXPECT_EQ(prompt.questions, QStringList{QStringLiteral("hra.jadline 55")});
    // Answered no: the old descriptor stays as it was.
    EXPECT_EQ(descriptor(), "old");
    form.Button1->click();
    EXPECT_TRUE(descriptor().startsWith(Manifest));
}

TEST_F(InstallFormTest, AFailedDescriptorLeavesInstallOff) {
    // The archive has no manifest at all.
    ASSERT_TRUE(MakeZip(path(QStringLiteral("hra.jar")), {{"Hra.class", "x"}}));
    form.jarPath = path(QStringLiteral("hra.jar"));
    form.jadPath = path(QStringLiteral("hra.jad"));
    form.show();
    // A kind is chosen first, so only the failed descriptor keeps Install off.
    form.Radio1->click();
    form.Button1->click();
    EXPECT_EQ(prompt.errors, QStringList{QStringLiteral("line 121")});
    EXPECT_FALSE(QFileInfo::exists(form.jadPath));
    // The labels go back to their state before the descriptor was tried.
    EXPECT_EQ(form.Label3->text(), QStringLiteral("line 119\nline 120"));
    EXPECT_EQ(form.Label1->text(), QString());
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

TEST_F(InstallFormTest, AnArchiveThatIsNoZipIsNamedInTheError) {
    QFile text(path(QStringLiteral("hra.jar")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an archive");
    text.close();
    form.jarPath = text.fileName();
    form.jadPath = path(QStringLiteral("hra.jad"));
    form.show();
    form.Button1->click();
    // The error adds the detail on a second line, naming the archive by its full path.
    EXPECT_EQ(prompt.errors, QStringList{QStringLiteral("line 121\n%1 cannot be opened as a zip archive: Not a zip archive")
                                             .arg(text.fileName())});
    EXPECT_FALSE(QFileInfo::exists(form.jadPath));
}

TEST_F(InstallFormTest, ThemeModeShowsOnlyThePathAndInstall) {
    form.themePath = path(QStringLiteral("modra.sdt"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Telvorin Theme Installer"));
    for (QWidget* hidden : {static_cast<QWidget*>(form.RadioGroup1), static_cast<QWidget*>(form.Button1),
                            static_cast<QWidget*>(form.Button2), static_cast<QWidget*>(form.Label1),
                            static_cast<QWidget*>(form.Label3)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(form.Label2->text(), form.themePath);
    // With the other controls hidden, the path label moves up to y 40 and the window shrinks to
    // 125 pixels.
    EXPECT_EQ(form.Label2->y(), 40);
    EXPECT_EQ(form.height(), 125);
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    // The bar and the button stay inside the lower window.
    EXPECT_LE(form.BitBtn1->geometry().bottom(), 125);
    EXPECT_GT(form.ProgressBar1->y(), form.Label2->geometry().bottom());
    EXPECT_EQ(form.session.targetName, PhoneFolders::Themes);
}

TEST_F(InstallFormTest, ALongThemePathWidensTheWindow) {
    form.themePath = path(QString(120, u'x') + QStringLiteral(".sdt"));
    form.show();
    // The path is long enough that the label widens past 430 pixels; the window then keeps a
    // 35-pixel margin beside it.
    ASSERT_GT(form.Label2->width(), 430);
    EXPECT_EQ(form.width(), form.Label2->width() + 35);
}

TEST(InstalovatClick, OpensTheWindowForTheThreeKindsInExactCase) {
    LoadNumberedLanguageLines();
    const struct {
        const char* name;
        bool opens;
        const char* jad;
        const char* jar;
        const char* theme;
    } cases[] = {
        {"hra.jad", true, "/data/hra.jad", "/data/hra.jar", ""},
        {"hra.jar", true, "/data/hra.jad", "/data/hra.jar", ""},
        {"modra.sdt", true, "", "", "/data/modra.sdt"},
        {"HRA.JAR", false, "", "", ""},
        {"hra.Jad", false, "", "", ""},
        {"notes.txt", false, "", "", ""},
        {"[folder.jar]", false, "", "", ""},
    };
    for (const auto& c : cases) {
        QStringList seen;
        // The timer fires inside the modal window's event loop, records what the window was given,
        // and closes it with Button2Click.
        QTimer::singleShot(0, [&] {
            if (auto* form = qobject_cast<TForm9*>(QApplication::activeModalWidget())) {
                seen = {form->jadPath, form->jarPath, form->themePath, form->session.Port1.Port};
                form->Button2Click();
            }
        });
        EXPECT_EQ(InstalovatClick(nullptr, QStringLiteral("/data/"), QString::fromLatin1(c.name),
                                  QStringLiteral("ttyUSB1"), 115200),
                  c.opens)
            << c.name;
        const QStringList expected =
            c.opens ? QStringList{c.jad, c.jar, c.theme, QStringLiteral("ttyUSB1")} : QStringList{};
        EXPECT_EQ(seen, expected) << c.name;
        // When no window opened, the timer is still waiting; it runs here with no modal widget, so
        // it cannot fire during the next case.
        QApplication::processEvents();  // the timer of a window that did not open
    }
}

// One installation from the window's buttons: the controls stay off from
// Install to the end, so a second click sends nothing twice.
TEST_P(InstallerLineTest, InstallFromTheWindow) {
    ScriptedPrompt prompt;
    // The one closing question is answered yes.
    prompt.yesNoAnswers = {true};
    ASSERT_TRUE(MakeZip(pcFolder.filePath(QStringLiteral("hra.jar")),
                        {{"META-INF/MANIFEST.MF", Manifest}, {"Hra.class", FileBytes(900, 9)}}));
    TForm9 form;
    form.jarPath = pcFolder.filePath(QStringLiteral("hra.jar"));
    form.jadPath = pcFolder.filePath(QStringLiteral("hra.jad"));
    // The window talks to the simulated phone's installer line.
    form.SetInstallPort(phone.installerDevice(), 115200);
    form.show();
    // Makes the descriptor, then Radio2 chooses the applications folder.
    form.Button1->click();
    form.Radio2->click();
    ASSERT_TRUE(form.BitBtn1->isEnabled());
    form.BitBtn1->click();
    for (QWidget* off : {static_cast<QWidget*>(form.BitBtn1), static_cast<QWidget*>(form.Radio1),
                         static_cast<QWidget*>(form.Radio2), static_cast<QWidget*>(form.Button1)})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // Calling the slots directly while their controls are off stands in for a second click and a
    // change of kind; neither may send again or change the target.
    form.BitBtn1Click();  // as a second click would
    form.Radio1Click();
    // Waits up to 60 seconds for the window to close; the errors are printed if it does not.
    ASSERT_TRUE(waitUntil([&] { return form.result() != 0; }, 60000)) << prompt.errors.join(u'\n').toStdString();
    // A result of 1 means the installation went through.
    EXPECT_EQ(form.result(), 1);
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join(u'\n').toStdString();
    EXPECT_EQ(prompt.questions, QStringList{QStringLiteral("line 155")});
    const QString apps = QString::fromUtf8(PhoneFolders::Applications);
    QFile jar(form.jarPath);
    ASSERT_TRUE(jar.open(QIODevice::ReadOnly));
    // The archive on the phone must match the PC's archive byte for byte.
    EXPECT_TRUE(phoneFile(apps + QStringLiteral("hra.jar")) == jar.readAll());
    EXPECT_TRUE(phoneFile(apps + QStringLiteral("hra.jad")).startsWith(Manifest));
    // The name went out once.
    EXPECT_EQ(sentToPhone().count(QByteArray(PhoneFolders::Applications) + "hra.jar"), 1);
    // The progress bar ends full.
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
}
