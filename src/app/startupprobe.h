// For the start-up benchmark: with VARKEL_QUIT_AFTER_SHOW set, the program prints "shown" and the
// milliseconds since it began once its first window has been painted, then "peak" and the most
// memory it has held so far (KiB resident), then quits; VARKEL_QUIT_DELAY_MS milliseconds later
// when that is set, so that what the window does right after its first paint is done too.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <sys/resource.h>

namespace varkel::app {

class StartupProbe final : public QObject {
  public:
    // Does nothing unless the variable is set.
    static void watch(QWidget& window, const QElapsedTimer& sinceStart) {
        if (qEnvironmentVariableIsEmpty("VARKEL_QUIT_AFTER_SHOW")) return;
        window.installEventFilter(new StartupProbe(window, sinceStart));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            // After the paint has reached the screen, not while it is being drawn, and before
            // anything the window does once painted.
            QTimer::singleShot(0, this, [this] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("shown %lld\npeak %ld\n", static_cast<long long>(sinceStart_.elapsed()),
                            usage.ru_maxrss);
                std::fflush(stdout);
                QTimer::singleShot(qEnvironmentVariableIntValue("VARKEL_QUIT_DELAY_MS"),
                                   QCoreApplication::instance(), &QCoreApplication::quit);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    StartupProbe(QWidget& window, const QElapsedTimer& sinceStart)
        : QObject(&window), sinceStart_(sinceStart) {}

    QElapsedTimer sinceStart_;
    bool fired_ = false;
};

} // namespace varkel::app
