// Another running copy is detected through the lock it holds, and reported once. The lock is
// in the user's runtime folder, or under a name of the user's own in the temporary folder, found
// without a word from Qt.
#include "app/dialogs.h"
#include "app/fake_dialogs.h"
#include "app/instance.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

#include <unistd.h>

using namespace varkel::app;
using namespace varkel::app::testing;

namespace {

// What Qt says while it is installed.
QStringList said;
void keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    said << message;
}

// XDG_RUNTIME_DIR as a row wants it, and as it was again afterwards.
class RuntimeVariable {
  public:
    explicit RuntimeVariable(const std::optional<QString>& value)
        : old_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                   ? std::optional(qEnvironmentVariable("XDG_RUNTIME_DIR"))
                   : std::nullopt) {
        set(value);
    }
    ~RuntimeVariable() { set(old_); }

  private:
    static void set(const std::optional<QString>& value) {
        if (value)
            qputenv("XDG_RUNTIME_DIR", value->toLocal8Bit());
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    std::optional<QString> old_;
};

} // namespace

class InstanceTest : public QObject {
    Q_OBJECT

  private slots:
    void secondCopyIsWarnedAndFirstIsNot() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Varkel.lock");
        FakeDialogs dialogs;
        const InstanceLock first(path);
        warnIfOtherCopyRunning(first, dialogs);
        QVERIFY(dialogs.warnings.isEmpty());

        const InstanceLock second(path);
        warnIfOtherCopyRunning(second, dialogs);
        QCOMPARE(dialogs.warnings, QStringList{QStringLiteral("Varkel 已在运行|程序正在运行")});
    }

    // A copy that ended releases the lock: the next one starts without a warning.
    void endedCopyLeavesNoLock() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Varkel.lock");
        FakeDialogs dialogs;
        { const InstanceLock ended(path); }
        const InstanceLock next(path);
        warnIfOtherCopyRunning(next, dialogs);
        QVERIFY(dialogs.warnings.isEmpty());
    }

    void lockIsInTheRuntimeFolderOrTheUsersOwnInTemp_data() {
        QTest::addColumn<QString>("runtime"); // "-" for unset; "DIR" stands for a folder
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("a runtime folder") << u"DIR"_qs << true;
        QTest::newRow("unset") << u"-"_qs << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("relative") << u"runtime"_qs << false;
        QTest::newRow("not a folder") << u"DIR/missing"_qs << false;
    }

    void lockIsInTheRuntimeFolderOrTheUsersOwnInTemp() {
        QFETCH(QString, runtime);
        QFETCH(bool, inRuntime);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        runtime.replace(u"DIR"_qs, dir.path());
        const RuntimeVariable variable(runtime == u"-" ? std::nullopt : std::optional(runtime));
        said.clear();
        const QtMessageHandler before = qInstallMessageHandler(keep);
        const QString path = instanceLockPath();
        qInstallMessageHandler(before);
        QCOMPARE(path, inRuntime ? QDir(dir.path()).filePath(u"Varkel.lock"_qs)
                                 : QDir::temp().filePath(u"Varkel-%1.lock"_qs.arg(::getuid())));
        QCOMPARE(said, QStringList());
    }

    // A folder that cannot hold the lock proves nothing about other copies.
    void unusableFolderIsNoOtherCopy() {
        const InstanceLock lock(QDir::temp().filePath("no-such-folder-for-varkel/x/Varkel.lock"));
        QVERIFY(!lock.otherCopyRunning());
    }
};

QTEST_GUILESS_MAIN(InstanceTest)
#include "instance_test.moc"
