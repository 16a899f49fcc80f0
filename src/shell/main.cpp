// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/prompt.h"
#include "shell/lib/command_line.h"
#include "shell/lib/demo_phone.h"
#include "shell/lib/main_window.h"
#include "shell/lib/quit_on_signal.h"
#include "shell/lib/first_paint.h"
#include "shell/lib/desktop_identity.h"
#include "shell/lib/tab_pictures.h"
#include "shell/lib/widget_prompt.h"

#include <QApplication>
#include <QFont>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // The command line is read before the application object exists, which
    // needs a display: --help, --version and a refused option work without.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = ParseCommandLine(WithoutToolkitOptions(arguments));
    if (commandLine.exitNow) {
        std::FILE* stream = commandLine.exitCode == 0 ? stdout : stderr;
        std::fputs(commandLine.message.toLocal8Bit().constData(), stream);
        std::fputc('\n', stream);
        return commandLine.exitCode;
    }
    StartOptions options = commandLine.options;

    QApplication app(argc, argv);
    QuitOnTerminationSignals();
    ShowAsInstalledDesktopProgram();
    QApplication::setOrganizationName(ApplicationTitle);
    QApplication::setApplicationName(ApplicationTitle);
    // The window is laid out in pixels for a compact 8-point face; the
    // columns of the file panes are sized for it.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    // The simulated phone lives as long as the program.
    std::unique_ptr<DemoPhone> demo;
    if (options.demo) {
        demo = std::make_unique<DemoPhone>();
        QString error;
        if (!demo->start(&error)) {
            std::fprintf(stderr, "Telvorin Controller: the simulated phone did not start: %s\n",
                         error.toLocal8Bit().constData());
            return 1;
        }
        options.port = demo->mainDevice();
        options.installPort = demo->installerDevice();
    }

    WidgetPrompt prompt;
    Prompt::install(&prompt);
    int result = 0;
    {
        TForm3 window(options);
        prompt.setOwner(&window);
        window.show();
        AfterFirstPaint(window, UseInstalledIcon);
        MarkWhenShown(window);
        if (!options.screenshotDir.isEmpty()) {
            // With --connect the pictures wait until the connecting dialog has
            // gone and the phone's folders are listed (at most half a minute).
            auto* ready = new QTimer(&window);
            QElapsedTimer waited;
            waited.start();
            QObject::connect(ready, &QTimer::timeout, &window, [&window, &options, &result, ready, waited] {
                const bool connecting = window.link.connectDialog != nullptr || window.link.opStep != LinkStep::Idle ||
                                        !window.port.Connected();
                if (options.connect && connecting && waited.elapsed() < 30000)
                    return;
                ready->stop();
                const QStringList written = SaveTabPictures(window, options.screenshotDir);
                for (const QString& file : written)
                    std::printf("%s\n", file.toLocal8Bit().constData());
                if (written.size() < 4) {
                    std::fprintf(stderr, "Telvorin Controller: could not save the pictures in %s\n",
                                 options.screenshotDir.toLocal8Bit().constData());
                    result = 1;
                }
                window.close();
            });
            ready->start(options.connect ? 200 : 0);
        }
        const int loop = QApplication::exec();
        if (result == 0)
            result = loop;
    }
    Prompt::install(nullptr);
    return result;
}
