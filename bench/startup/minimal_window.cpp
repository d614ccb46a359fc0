// The yardstick for the program's start-up: the least a Qt Widgets program does to show a window
// of the input window's size.
#include "app/startupprobe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(670, 484);
    window.show();
    varkel::app::StartupProbe::watch(window, sinceStart);
    return app.exec();
}
