#include "app/instance.h"

#include "app/dialogs.h"

#include <QDir>
#include <QStandardPaths>

namespace varkel::app {
namespace {

// True when a live holder has the lock. A lock that cannot even be created proves nothing about
// other copies.
bool heldByOther(QLockFile& lock) {
    // Only a dead holder makes a lock stale, never its age: a copy may run for days.
    lock.setStaleLockTime(0);
    return !lock.tryLock(0) && lock.error() == QLockFile::LockFailedError;
}

} // namespace

QString instanceLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return QDir(folder).filePath(QStringLiteral("Varkel.lock"));
}

InstanceLock::InstanceLock(const QString& path)
    : lock_(path), otherCopyRunning_(heldByOther(lock_)) {}

void warnIfOtherCopyRunning(const InstanceLock& lock, Dialogs& dialogs) {
    if (!lock.otherCopyRunning()) return;
    dialogs.warning(nullptr, QStringLiteral("Varkel 已在运行"), QStringLiteral("程序正在运行"));
}

} // namespace varkel::app
