// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of every tab: with the phone connected, the SMS tab's picture
// shows the phone's messages, read as a user reads them.
#include "settings_fixture.h"
#include "shell/lib/main_window.h"
#include "shell/lib/tab_pictures.h"
#include "sms/windows/sms_tab.h"
#include "support/scripted_prompt.h"
#include "window_on_phone.h"

#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class TabPicturesTest : public IsolatedSettings, public testing::WithParamInterface<LineSetting> {};

TEST_P(TabPicturesTest, ConnectedPhoneHasItsMessagesInTheSmsPicture) {
    ScriptedPrompt prompt;
    phonesim::PhoneSimulator phone;
    const StartOptions start = StartPhoneForWindow(phone, {}, GetParam());
    ASSERT_FALSE(HasFailure());
    TForm3 form(start);
    form.show();
    form.port.Open();

    QTemporaryDir folder;
    const QStringList written = SaveTabPictures(form, folder.path());
    ASSERT_EQ(written.size(), 4);
    for (const QString& file : written)
        EXPECT_GT(QFileInfo(file).size(), 1000) << file.toStdString();
    EXPECT_FALSE(form.smsPage->rows().isEmpty());
    EXPECT_EQ(form.Page->currentIndex(), 0);  // back on the tab it started on
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, TabPicturesTest, testing::ValuesIn(LineSettings), LineSettingName);

}  // namespace
