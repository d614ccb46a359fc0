#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/input_window.h"
#include "app/instance.h"
#include "app/resources.h"
#include "app/startupprobe.h"
#include "app/translations.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The menu bar belongs in the window, whose controls are placed below it; a desktop's global
    // menu would also have the start ask the session bus for it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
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
