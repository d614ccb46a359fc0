#include "app/instance.h"

#include "app/dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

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
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("Varkel.lock"));
    // The temporary folder is every user's: each keeps a lock of their own there.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("Varkel-%1.lock").arg(::getuid()));
}

bool isRuntimeFolderNotice(const QString& message) {
    return message.startsWith(u"QStandardPaths: "_qs) &&
           (message.contains(u"XDG_RUNTIME_DIR"_qs) || message.contains(u"runtime directory"_qs));
}

InstanceLock::InstanceLock(const QString& path)
    : lock_(path), otherCopyRunning_(heldByOther(lock_)) {}

void warnIfOtherCopyRunning(const InstanceLock& lock, Dialogs& dialogs) {
    if (!lock.otherCopyRunning()) return;
    dialogs.warning(nullptr, QStringLiteral("Varkel 已在运行"), QStringLiteral("程序正在运行"));
}

} // namespace varkel::app
