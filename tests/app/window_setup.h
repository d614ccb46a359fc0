// What every window test sets up as the program does at start, with the report file in a
// temporary cache folder and the user's settings in a temporary configuration folder instead of
// the user's own.
#pragma once

#include "app/fonts.h"
#include "app/resources.h"
#include "calc/fields.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace varkel::app::testing {

class WindowSetup {
  public:
    WindowSetup() {
        QVERIFY(cache_.isValid());
        QVERIFY(config_.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_.path()));
        // Before the first settings are read: Qt takes the folder once.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        QCoreApplication::setApplicationName("Varkel");
        installFontSubstitutes();
        registerPictures();
    }

    QString cachePath() const { return cache_.path(); }
    QString configPath() const { return config_.path(); }

  private:
    QTemporaryDir cache_;
    QTemporaryDir config_;
};

// The one shown top-level window of type W, or nullptr.
template <typename W> W* shownWindow() {
    W* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<W*>(w); candidate && candidate->isVisible()) {
            if (found) return nullptr;
            found = candidate;
        }
    return found;
}

// Delivers the events as they come, waiting for each, until done() holds: the test waits for
// what it waits for, however slow or busy the machine. One that never comes is ctest's timeout.
template <typename Done> void waitUntil(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A window on the screen, and the active window as well: waited for as waitUntil waits.
inline void waitForExposed(QWidget* window) {
    waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); });
}
inline void waitForActive(QWidget* window) {
    waitForExposed(window);
    waitUntil([&] { return window->windowHandle()->isActive() && window->isActiveWindow(); });
}

// How a message names a field: "池壁厚度 h4 (mm)".
inline QString fieldTitleOf(const QString& name) {
    return QString::fromStdString(varkel::fieldTitle(*varkel::findField(name.toStdString())));
}

// A file's bytes, or "<missing>" when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A file of these bytes, made or replaced; the test fails when it cannot be written.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs act on the modal dialog of type D once it is shown; the test fails when another or none
// is shown.
template <typename D> void whenModalShown(std::function<void(D*)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL(qPrintable(QString::fromLatin1(D::staticMetaObject.className()) +
                             QStringLiteral(" is not shown")));
            return;
        }
        act(dialog);
    });
}

template <typename W> W* child(QWidget* parent, const char* name) {
    return parent->findChild<W*>(QString::fromLatin1(name));
}

} // namespace varkel::app::testing
