// Another running copy is detected through the lock it holds, and reported once.
#include "app/dialogs.h"
#include "app/fake_dialogs.h"
#include "app/instance.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace varkel::app;
using namespace varkel::app::testing;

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

    // A folder that cannot hold the lock proves nothing about other copies.
    void unusableFolderIsNoOtherCopy() {
        const InstanceLock lock(QDir::temp().filePath("no-such-folder-for-varkel/x/Varkel.lock"));
        QVERIFY(!lock.otherCopyRunning());
    }
};

QTEST_GUILESS_MAIN(InstanceTest)
#include "instance_test.moc"
