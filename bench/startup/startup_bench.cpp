// How long the desktop program takes to show its input window and how much memory it holds by
// then and once settled, against a bare Qt window with the same kinds of controls and the same
// face, started the same way and in turn with it; and how long a press of the calculate button
// takes to show the results window.
//
// The benchmark starts an X server of its own, one that does not reset when its last client
// leaves: a server that resets would add its own start to every program's start. With
// VARKEL_BENCH_DISPLAY set, it uses that display instead.
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/input_window.h"
#include "app/resources.h"
#include "app/results_window.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The cache, configuration and runtime folders of the programs: no run touches the user's report
// or settings, and no run finds the lock of a copy the user has open. A desktop session keeps its
// runtime folder in memory (tmpfs), and so does the benchmark where it can: the program's lock file
// is synced when it is taken, which on a disk would time the disk.
QTemporaryDir& scratch() {
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/varkel-bench-XXXXXX")
                                 : QString());
    return dir;
}

std::string scratchPath(const char* name) {
    const std::string path = scratch().path().toStdString() + "/" + name;
    ::mkdir(path.c_str(), 0700);
    return path;
}

// A program started with its standard output on a pipe; the child is reaped by wait().
class Child {
  public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
          int extraFd = -1) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], extraFd < 0 ? 1 : extraFd);
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const int failed =
            posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (failed) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(failed));
        }
        out_ = out[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // The first line the child writes, without its newline.
    std::string readLine(int timeoutMs) {
        std::string line;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
                throw std::runtime_error("no line from the program in time");
            char c;
            const ssize_t n = ::read(out_, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw std::runtime_error("the program ended without its line");
            if (c == '\n') return line;
            line += c;
        }
    }

    // Waits for the end; the peak resident memory in KiB, as the kernel counts it for the child.
    long wait() {
        int status = 0;
        rusage usage{};
        if (::wait4(pid_, &status, 0, &usage) != pid_) throw std::runtime_error("wait failed");
        pid_ = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("the program did not end cleanly");
        return usage.ru_maxrss;
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// The display of the benchmark: an X server of its own, started with -noreset.
class XServer {
  public:
    XServer() {
        if (const char* given = std::getenv("VARKEL_BENCH_DISPLAY")) {
            name_ = given;
        } else {
            // -displayfd: the server picks a free display and writes its number to that fd.
            server_ = std::make_unique<Child>(
                std::vector<std::string>{"Xvfb", "-noreset", "-nolisten", "tcp", "-screen", "0",
                                         "1280x1024x24", "-displayfd", "3"},
                environment(), 3);
            name_ = ":" + server_->readLine(10000);
        }
        ::setenv("DISPLAY", name_.c_str(), 1);
    }
    ~XServer() {
        if (server_) server_->stop();
    }

    static std::vector<std::string> environment() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        return env;
    }

  private:
    std::string name_;
    std::unique_ptr<Child> server_;
};

struct Start {
    double wallMs;       // from starting the process to its line
    double shownMs;      // what the program itself counts, from main to the painted window
    double shownPeakMiB; // the most memory it held by then
    double peakMiB;      // the most memory it held until it ended
};

// stayMs: how long the program stays after its first paint before it quits.
Start startOnce(const char* program, int stayMs = 0) {
    std::vector<std::string> env;
    for (const std::string& e : XServer::environment())
        if (e.rfind("VARKEL_QUIT_AFTER_SHOW=", 0) != 0 && e.rfind("XDG_CACHE_HOME=", 0) != 0 &&
            e.rfind("XDG_RUNTIME_DIR=", 0) != 0 && e.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(e);
    env.push_back("VARKEL_QUIT_AFTER_SHOW=1");
    env.push_back("XDG_CACHE_HOME=" + scratchPath("cache"));
    env.push_back("XDG_RUNTIME_DIR=" + scratchPath("runtime"));
    env.push_back("XDG_CONFIG_HOME=" + scratchPath("config"));
    env.push_back("VARKEL_QUIT_DELAY_MS=" + std::to_string(stayMs));
    const auto begin = Clock::now();
    Child child({program}, env);
    const std::string line = child.readLine(10000);
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    const std::string peakLine = child.readLine(10000);
    double shown = 0, shownPeak = 0;
    if (std::sscanf(line.c_str(), "shown %lf", &shown) != 1 ||
        std::sscanf(peakLine.c_str(), "peak %lf", &shownPeak) != 1)
        throw std::runtime_error("unexpected lines: " + line + " / " + peakLine);
    return {wall, shown, shownPeak / 1024.0, double(child.wait()) / 1024.0};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program and the bare window, one right after the other and in alternating order, so that
// both see the same load on the machine.
std::pair<Start, Start> startPair(bool yardFirst, int stayMs) {
    Start program{}, yard{};
    if (yardFirst) yard = startOnce(MINIMAL_WINDOW_EXE, stayMs);
    program = startOnce(VARKEL_EXE, stayMs);
    if (!yardFirst) yard = startOnce(MINIMAL_WINDOW_EXE, stayMs);
    return {program, yard};
}

void setCounters(benchmark::State& state, const char* name, const std::vector<double>& program,
                 const std::vector<double>& yard) {
    const std::string n = name;
    state.counters[n] = median(program);
    state.counters["yardstick_" + n] = median(yard);
    state.counters[n + "_ratio"] = median(program) / median(yard);
}

// Start to first paint. The iteration time is the program's; the counters are medians: start
// (wall clock, and the programs' own count from main) and the memory held by the first paint,
// the program's, the yardstick's and their ratio.
void windowStart(benchmark::State& state) {
    std::vector<double> wall, yardWall, shown, yardShown, peak, yardPeak;
    bool yardFirst = true;
    for (auto _ : state) {
        const auto [program, yard] = startPair(yardFirst, 0);
        yardFirst = !yardFirst;
        state.SetIterationTime(program.wallMs / 1000.0);
        wall.push_back(program.wallMs);
        yardWall.push_back(yard.wallMs);
        shown.push_back(program.shownMs);
        yardShown.push_back(yard.shownMs);
        peak.push_back(program.shownPeakMiB);
        yardPeak.push_back(yard.shownPeakMiB);
    }
    setCounters(state, "ms", wall, yardWall);
    setCounters(state, "shown_ms", shown, yardShown);
    setCounters(state, "peak_MiB", peak, yardPeak);
}

// The most memory held by a window left on the screen for a while after its first paint: what
// it does once painted counts too.
void windowSettled(benchmark::State& state) {
    std::vector<double> peak, yardPeak;
    bool yardFirst = true;
    for (auto _ : state) {
        const auto [program, yard] = startPair(yardFirst, 300);
        yardFirst = !yardFirst;
        state.SetIterationTime(program.wallMs / 1000.0);
        peak.push_back(program.peakMiB);
        yardPeak.push_back(yard.peakMiB);
    }
    setCounters(state, "settled_peak_MiB", peak, yardPeak);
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

// Counts the paints a widget gets.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void press(QWidget* target, int key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// From a keystroke in a field to the verdict strip painted with the run of the new text, over
// 1,000 keystrokes: a digit typed after H's 3000, then taken back, so that every keystroke
// changes the H wall's case and moment. The counters are the median and the 99th percentile
// in milliseconds; the aim is at most 16 ms at the 99th.
void keystrokeToVerdicts(benchmark::State& state) {
    varkel::app::QtDialogs dialogs;
    varkel::app::InputWindow form(dialogs);
    form.show();
    waitUntil([&] { return exposed(&form); });
    auto* moment = form.findChild<QLabel*>("wallHMoment");
    waitUntil([&] { return !moment->text().isEmpty(); });
    auto* field = form.findChild<QComboBox*>("H")->lineEdit();
    field->setFocus();
    field->end(false);
    const PaintCounter painted(moment);
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        double total = 0;
        for (int i = 0; i < 1000; ++i) {
            const int before = painted.paints;
            const int digit = 1 + (i / 2) % 9;
            QElapsedTimer clock;
            clock.start();
            if (i % 2 == 0)
                press(field, Qt::Key_0 + digit, QString::number(digit));
            else
                press(field, Qt::Key_Backspace, QString());
            waitUntil([&] { return painted.paints > before; });
            const double elapsed = double(clock.nsecsElapsed()) * 1e-6;
            ms.push_back(elapsed);
            total += elapsed;
        }
        state.SetIterationTime(total / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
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

BENCHMARK(windowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(windowSettled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(calculateToResults)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(keystrokeToVerdicts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char* argv[]) {
    const XServer display;
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(scratchPath("cache")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(scratchPath("config")));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Varkel");
    varkel::app::installFontSubstitutes();
    varkel::app::registerPictures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
