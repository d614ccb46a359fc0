#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/instance.h"
#include "app/resources.h"
#include "app/startupprobe.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    // The report file's folder follows the application name.
    QCoreApplication::setApplicationName("Varkel");
    varkel::app::installFontSubstitutes();
    varkel::app::registerPictures();

    varkel::app::QtDialogs dialogs;
    const varkel::app::InstanceLock lock(varkel::app::instanceLockPath());
    varkel::app::warnIfOtherCopyRunning(lock, dialogs);

    varkel::app::Form1 form1(dialogs);
    form1.show();
    varkel::app::StartupProbe::watch(form1, sinceStart);
    return app.exec();
}
