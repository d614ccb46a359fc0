// For the start-up benchmark: with VARKEL_QUIT_AFTER_SHOW set, the program prints "shown" and the
// milliseconds since it began once its first window has been painted, then quits.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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
            // After the paint has reached the screen, not while it is being drawn.
            QTimer::singleShot(0, this, [this] {
                std::printf("shown %lld\n", static_cast<long long>(sinceStart_.elapsed()));
                std::fflush(stdout);
                QCoreApplication::quit();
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
