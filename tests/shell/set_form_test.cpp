// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_fixture.h"
#include "shell/lib/set_form.h"

#include "common/language_file.h"
#include "common/language_table.h"
#include "support/pty_pair.h"
#include "support/scripted_prompt.h"
#include "support/modal_answer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Each test gets its own main channel, default ProcessSettings and ScriptedPrompt, and
// IsolatedSettings gives it an empty store. So LoadSettings sees a first run unless the test calls
// StoreSettings first.
class SetForm : public IsolatedSettings {
protected:
    // Passed by reference to TSetForm and read back after the dialog. The tests check its Port and
    // baudRate to see what the form wrote into it.
    SerialChannel port{SerialChannel::Kind::Main};
    ProcessSettings vars;
    ScriptedPrompt prompt;

    // Runs the dialog modally as the main window does; `user` acts inside it.
    int Exec(TSetForm& form, const std::function<void()>& user) {
        // exec() blocks until the dialog closes, so `user` has to be handed to AnswerModal before
        // it, to run while the dialog's modal loop is up.
        AnswerModal(user, &form);
        return form.exec();
    }

    // What the next start of the program would read.
    static std::tuple<QString, BaudRate, QString, int, QString> StoredSettings() {
        // Fresh objects, so that values already held by the fixture's port and vars cannot hide
        // what is actually in the store.
        SerialChannel fresh(SerialChannel::Kind::Main);
        ProcessSettings read;
        LoadSettings(fresh, read);
        // Same order as StoreSettings' arguments: main port, main speed, installer port, installer
        // speed, language code.
        return {fresh.Port, fresh.baudRate, read.installPortName, read.installBaudRate, read.langCode};
    }
};

}  // namespace

// With an empty store the language reads as "english" and the main line is COM1 at 14400. cPortu2
// has no selection (index -1), yet rychlost2 still shows 14400.
TEST_F(SetForm, FirstRunShowsCom1At14400AndNoInstallerPort) {
    LoadSettings(port, vars);
    TSetForm form(port, vars);
    form.show();
    EXPECT_EQ(form.cbJazyk->currentText(), "english");
    EXPECT_EQ(form.cPortu->currentText(), "COM1");
    EXPECT_EQ(form.Rychlost->currentText(), "14400 Bd");
    EXPECT_EQ(form.cPortu2->currentIndex(), -1);
    EXPECT_EQ(form.rychlost2->currentText(), "14400 Bd");
    EXPECT_TRUE(form.cPortu->isEnabled() && form.Rychlost->isEnabled() && form.Button2->isEnabled());
    // No language file read yet: the designed captions.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nastavení"));
    EXPECT_EQ(form.GroupBox2->title(), QStringLiteral("Instalace javy"));
}

TEST_F(SetForm, CaptionsComeFromTheLanguageTable) {
    // The English language file is read from the source tree named by TELVORIN_SOURCE_DIR; a
    // missing file stops the test here.
    const auto english = ReadLanguageFile(qEnvironmentVariable("TELVORIN_SOURCE_DIR") + "/LNG/EN.txt");
    ASSERT_TRUE(english.has_value());
    // Set before TSetForm is built, because the form takes its captions when it is constructed.
    LanguageTable::setLines(*english);
    // cbJazyk lists CZ, EN, DE in that order across these tests (index 0 gives "CZ", 1 gives "EN",
    // 2 gives "DE"), so "DE" is index 2.
    vars.langCode = "DE";
    TSetForm form(port, vars);
    EXPECT_EQ(form.windowTitle(), "Settings");
    EXPECT_EQ(form.GroupBox1->title(), "Communication");
    EXPECT_EQ(form.Label1->text(), "Language: ");
    EXPECT_EQ(form.GroupBox2->title(), "Java installation");
    EXPECT_EQ(form.cbJazyk->currentIndex(), 2);
}

TEST_F(SetForm, ConfirmedDialogSetsThePortAndStoresAllFiveValues) {
    LoadSettings(port, vars);
    TSetForm form(port, vars);
    // Answers are used in click order: "ttyUSB1" by Button2 (main port) and "COM12" by Button3
    // (installer port).
    prompt.textAnswers = {QString("ttyUSB1"), QString("COM12")};
    const int result = Exec(form, [&] {
        form.cbJazyk->setCurrentIndex(2);
        form.Button2->click();
        // Rychlost index 1 is 115200. In rychlost2, index 1 is 115200 and index 3 is 256000, as
        // the expectations below show.
        form.Rychlost->setCurrentIndex(1);
        form.Button3->click();
        form.rychlost2->setCurrentIndex(3);
        form.Button1->click();
    });
    // Only Button1 ends the dialog with Done.
    ASSERT_EQ(result, WindowResult::Done);
    // ConfirmSettings applies the chosen main speed to the port and writes all five values to the
    // store. The port name changed already when Button2 answered.
    ConfirmSettings(form, port);

    EXPECT_EQ(port.Port, "ttyUSB1");
    EXPECT_EQ(port.baudRate, BaudRate::br115200);
    EXPECT_EQ(vars.langCode, "DE");
    EXPECT_EQ(vars.installPortName, "COM12");
    EXPECT_EQ(vars.installBaudRate, 256000);
    EXPECT_EQ(StoredSettings(), std::make_tuple(QString("ttyUSB1"), BaudRate::br115200, QString("COM12"), 256000,
                                                QString("DE")));
}

// The store starts with language "CZ" and no installer port. The fixture's vars and port are
// loaded from it before the form is built.
TEST_F(SetForm, ClosedWithoutOkChangesOnlyLanguageAndInstallerSettings) {
    StoreSettings("ttyS0", 128000, "", 0, "CZ");
    LoadSettings(port, vars);
    TSetForm form(port, vars);
    prompt.textAnswers = {QString("ttyACM0")};
    const int result = Exec(form, [&] {
        form.cbJazyk->setCurrentIndex(1);
        form.Rychlost->setCurrentIndex(3);
        form.Button3->click();
        form.rychlost2->setCurrentIndex(1);
        form.close();
    });
    // close() ends the dialog without Done, so ConfirmSettings is not called.
    EXPECT_NE(result, WindowResult::Done);

    // Language and installer choices still reach vars. The new main speed (index 3) does not reach
    // the port, and the store keeps "CZ" while vars says "EN".
    EXPECT_EQ(vars.langCode, "EN");
    EXPECT_EQ(vars.installPortName, "ttyACM0");
    EXPECT_EQ(vars.installBaudRate, 115200);
    EXPECT_EQ(port.Port, "ttyS0");
    EXPECT_EQ(port.baudRate, BaudRate::br128000);
    EXPECT_EQ(StoredSettings(), std::make_tuple(QString("ttyS0"), BaudRate::br128000, QString(), 0, QString("CZ")));
}

// No LoadSettings here: vars is filled by hand with an installer port the machine need not have.
TEST_F(SetForm, InstallerPortThatTheMachineDoesNotListIsKept) {
    vars.installPortName = "COM7";
    vars.installBaudRate = 9600;
    TSetForm form(port, vars);
    form.show();
    // An unlisted installer port name is shown as it is.
    EXPECT_EQ(form.cPortu2->currentText(), "COM7");
    // 9600 is not among the listed speeds, so the combo shows 14400.
    EXPECT_EQ(form.rychlost2->currentText(), "14400 Bd");
    // reject() writes the shown installer values back into vars, so 9600 becomes 14400.
    form.reject();
    EXPECT_EQ(vars.installPortName, "COM7");
    EXPECT_EQ(vars.installBaudRate, 14400);
}

// Accepted: "COM" with one to three digits ("xCOM1" too, while lower-case "com1" is refused), tty
// names with digits, and /dev paths. Refused: "..", a bare "/dev/pts/", paths outside /dev,
// relative paths, and trailing spaces or newlines.
TEST(PortName, AcceptsTheComFormAndThisPlatformsSerialDevices) {
    const char* accepted[] = {"COM12", "COM1", "COM123", "xCOM1", "ttyS0", "ttyUSB0", "ttyACM12", "ttyAMA0",
                              "rfcomm0", "/dev/ttyUSB0", "/dev/ttyS1", "/dev/pts/3",
                              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"};
    const char* refused[] = {"COM", "COM1234", "com1", "LPT1", "", "ttyUSB", "tty0", "ttyUSB0 ", "ttyS1234",
                             "/dev/sda1", "/dev/pts/", "/dev/pts/../sda", "/dev/serial/by-id/..",
                             "../ttyS0", "/tmp/ttyS0", "dev/ttyS0", "ttyS0\n", "/dev/ttyUSB0/x"};
    // Each failure names the string that failed.
    for (const char* name : accepted)
        EXPECT_TRUE(TSetForm::AcceptablePortName(QString::fromUtf8(name))) << name;
    for (const char* name : refused)
        EXPECT_FALSE(TSetForm::AcceptablePortName(QString::fromUtf8(name))) << name;
}

TEST_F(SetForm, AddingAPortNameAppendsAndSelectsOnlyAcceptedNames) {
    TSetForm form(port, vars);
    form.show();
    // cPortu2 starts with the machine's own port list, so its size varies; later counts are
    // relative to it.
    const int listed = form.cPortu2->count();
    // std::nullopt answers as a cancelled input box would. The last answer is kept for Button2.
    prompt.textAnswers = {QString("COM12"), QString("COM"), QString("COM1234"), QString("LPT1"), std::nullopt,
                          QString("/dev/pts/7")};

    form.Button3->click();
    EXPECT_EQ(form.cPortu2->currentText(), "COM12");
    // Uses "COM", "COM1234", "LPT1" and the cancel. None of them adds an item, moves the selection
    // or shows an error.
    for (int refused = 0; refused < 4; ++refused)
        form.Button3->click();
    EXPECT_EQ(form.cPortu2->count(), listed + 1);
    EXPECT_EQ(form.cPortu2->currentText(), "COM12");
    EXPECT_TRUE(prompt.errors.isEmpty());

    // The main port's list is bound to the port: the name takes effect at once.
    form.Button2->click();
    // The last answer, "/dev/pts/7", is accepted because it is a /dev path.
    EXPECT_EQ(form.cPortu->currentText(), "/dev/pts/7");
    EXPECT_EQ(port.Port, "/dev/pts/7");
    // Six clicks asked six questions. Each one, refused or cancelled, consumed one answer.
    EXPECT_EQ(prompt.questions.size(), 6);
    EXPECT_EQ(prompt.questions.first(), LanguageText(LangLine::PortName));
}

TEST_F(SetForm, OpenMainPortCannotBeChangedButTheRestCan) {
    PtyPair pty;
    // The program side of a pseudo-terminal pair serves as a real serial device, so Open()
    // succeeds.
    port.Port = pty.programSide();
    port.baudRate = BaudRate::br115200;
    port.Open();
    ASSERT_TRUE(port.Connected());

    TSetForm form(port, vars);
    prompt.textAnswers = {QString("ttyUSB3")};
    const int result = Exec(form, [&] {
        EXPECT_FALSE(form.cPortu->isEnabled());
        EXPECT_FALSE(form.Rychlost->isEnabled());
        EXPECT_FALSE(form.Button2->isEnabled());
        EXPECT_TRUE(form.cbJazyk->isEnabled() && form.cPortu2->isEnabled() && form.rychlost2->isEnabled() &&
                    form.Button3->isEnabled());
        EXPECT_EQ(form.cPortu->currentText(), pty.programSide());
        EXPECT_EQ(form.Rychlost->currentText(), "115200 Bd");
        // Even a change that bypasses the disabled controls does not reach the port.
        form.Rychlost->setCurrentIndex(3);
        form.cPortu->addItem("ttyS9");
        form.cPortu->setCurrentIndex(form.cPortu->count() - 1);
        // Index 0 is "CZ".
        form.cbJazyk->setCurrentIndex(0);
        form.Button3->click();
        form.Button1->click();
    });
    ASSERT_EQ(result, WindowResult::Done);
    ConfirmSettings(form, port);

    EXPECT_EQ(port.Port, pty.programSide());
    EXPECT_EQ(port.baudRate, BaudRate::br115200);
    EXPECT_EQ(vars.langCode, "CZ");
    EXPECT_EQ(vars.installPortName, "ttyUSB3");
    // Language and installer port are stored even while the main port is open.
    EXPECT_EQ(std::get<4>(StoredSettings()), "CZ");
    EXPECT_EQ(std::get<2>(StoredSettings()), "ttyUSB3");
    // The port is a fixture member and outlives the local pty, so it is closed before the pty pair
    // is destroyed.
    port.Close();
}
