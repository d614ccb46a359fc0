// How long the desktop program takes to show its input window, against a bare Qt window started
// the same way, and how long a press of the calculate button takes to show the results window.
// Needs a display: run it under xvfb-run when there is none.
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/input_window.h"
#include "app/results_window.h"
#include "app/resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

// The cache folder of both the launched programs and this one: no run touches the user's report.
QTemporaryDir& cache() {
    static QTemporaryDir dir;
    return dir;
}

// Seconds from starting the program to its line saying that its window has been painted.
double secondsToShown(const QString& program) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARKEL_QUIT_AFTER_SHOW", "1");
    env.insert("XDG_CACHE_HOME", cache().path());
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    while (!process.canReadLine())
        if (!process.waitForReadyRead(10000)) throw std::runtime_error("the window never showed");
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    process.waitForFinished(10000);
    return seconds;
}

void startUp(benchmark::State& state, const char* program) {
    for (auto _ : state)
        state.SetIterationTime(secondsToShown(QString::fromUtf8(program)));
}

void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(10000)) throw std::runtime_error("the window never showed");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

bool exposed(QWidget* window) {
    return window && window->isVisible() && window->windowHandle() &&
           window->windowHandle()->isExposed();
}

varkel::app::ResultsWindow* resultsWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* results = qobject_cast<varkel::app::ResultsWindow*>(w)) return results;
    return nullptr;
}

// From the click to the results window on the screen with the new report; the way back to the
// input window is not timed.
void calculateToResults(benchmark::State& state) {
    varkel::app::QtDialogs dialogs;
    varkel::app::InputWindow form(dialogs);
    form.show();
    waitUntil([&] { return exposed(&form); });
    auto* calculate = form.findChild<QPushButton*>("Command1");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        calculate->click();
        waitUntil([] { return exposed(resultsWindow()); });
        QCoreApplication::processEvents(); // the paint of the report
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        resultsWindow()->hide();
        emit resultsWindow()->returned();
        waitUntil([&] { return exposed(&form); });
    }
}

} // namespace

BENCHMARK_CAPTURE(startUp, minimal_qt_window, MINIMAL_WINDOW_EXE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(startUp, varkel_input_window, VARKEL_EXE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(calculateToResults)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char* argv[]) {
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache().path()));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Varkel");
    varkel::app::installFontSubstitutes();
    varkel::app::registerPictures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
