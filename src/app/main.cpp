#include "app/command_line.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/input_window.h"
#include "app/instance.h"
#include "app/resources.h"
#include "app/startupprobe.h"
#include "app/translations.h"
#include "io/atomicfile.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char noDisplayText[] =
    "varkel：没有可用的图形显示，无法打开窗口；计算书可用 varkel-report 在命令行写出。\n";

// What Qt says while it starts the window system: held back until it has started, so that a
// start without a display says one line of ours instead of Qt's English and an abort.
std::vector<std::pair<QtMsgType, std::string>> startMessages;
QtMessageHandler qtHandler = nullptr;

void duringStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(noDisplayText, stderr);
        std::_Exit(1);
    }
    (void)context;
    if (!varkel::app::isRuntimeFolderNotice(message))
        startMessages.emplace_back(type, message.toStdString());
}

// Qt's messages once it has started, but its notices about the runtime folder, which Qt looks
// for while it starts and the program does not use (its lock finds a folder of its own).
void afterStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!varkel::app::isRuntimeFolderNotice(message)) qtHandler(type, context, message);
}

// Standard output's text, and 0 when all of it was written, else 1.
int answer(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    using Action = varkel::app::CommandLine::Action;
    const varkel::app::CommandLine command =
        varkel::app::readCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (command.action) {
    case Action::Help:
        return answer(varkel::app::helpText());
    case Action::Version:
        return answer(std::string("Varkel 水池计算 ") + VARKEL_VERSION + " 版\n");
    case Action::Usage:
        std::fprintf(stderr, "%s\n%.*s", command.error.c_str(), int(varkel::app::helpText().size()),
                     varkel::app::helpText().data());
        return varkel::app::exitUsage;
    case Action::Open:
        break;
    }
    // Qt sees its own options only: a file name that looks like one of them stays a file name.
    std::vector<char*> qtArgs{argv[0]};
    for (const std::size_t i : command.qt)
        qtArgs.push_back(argv[i + 1]);
    qtArgs.push_back(nullptr);
    int qtArgc = int(qtArgs.size()) - 1;
    // Ctrl-C, a kill or a closed terminal during a save removes the save's named temporary
    // before the program ends, as it does for varkel-report.
    varkel::io::removeTemporariesOnSignals();
    // The menu bar belongs in the window, whose controls are placed below it; a desktop's global
    // menu would also have the start ask the session bus for it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    qtHandler = qInstallMessageHandler(duringStart);
    QApplication app(qtArgc, qtArgs.data());
    qInstallMessageHandler(afterStart);
    for (const auto& [type, message] : startMessages)
        qtHandler(type, QMessageLogContext(), QString::fromStdString(message));
    // The report file's folder follows the application name.
    QCoreApplication::setApplicationName("Varkel");
    varkel::app::installChineseQtTexts();
    varkel::app::installFontSubstitutes();
    varkel::app::registerPictures();

    varkel::app::QtDialogs dialogs;
    const varkel::app::InstanceLock lock(varkel::app::instanceLockPath());
    varkel::app::warnIfOtherCopyRunning(lock, dialogs);

    varkel::app::InputWindow inputWindow(dialogs);
    inputWindow.show();
    // Before the first paint, which then shows the file's fields.
    inputWindow.openAtStart(command.file ? std::optional(QString::fromLocal8Bit(*command.file))
                                         : std::nullopt);
    varkel::app::StartupProbe::watch(inputWindow, sinceStart);
    return app.exec();
}
