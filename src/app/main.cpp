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
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char helpText[] =
    "用法：varkel [文件]\n"
    "打开矩形钢筋混凝土水池的输入窗口，计算并显示计算书；给出一个 .varkel 输入文件时，\n"
    "以它的输入打开。\n"
    "\n"
    "  --help     显示本说明后退出\n"
    "  --version  显示版本后退出\n"
    "\n"
    "没有图形显示时，计算书可用 varkel-report 在命令行写出（见 varkel-report --help）。\n";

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
    startMessages.emplace_back(type, message.toStdString());
}

// --help and --version before Qt sees the arguments; nothing when they are not the first.
int answerOption(const char* argument) {
    if (std::strcmp(argument, "--help") == 0) {
        std::fputs(helpText, stdout);
    } else if (std::strcmp(argument, "--version") == 0) {
        std::printf("Varkel 水池计算 %s 版\n", VARKEL_VERSION);
    } else {
        return -1;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc > 1)
        if (const int status = answerOption(argv[1]); status >= 0) return status;
    // Ctrl-C, a kill or a closed terminal during a save removes the save's named temporary
    // before the program ends, as it does for varkel-report.
    varkel::io::removeTemporariesOnSignals();
    // The menu bar belongs in the window, whose controls are placed below it; a desktop's global
    // menu would also have the start ask the session bus for it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    qtHandler = qInstallMessageHandler(duringStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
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
    inputWindow.openAtStart(QCoreApplication::arguments());
    varkel::app::StartupProbe::watch(inputWindow, sinceStart);
    return app.exec();
}
