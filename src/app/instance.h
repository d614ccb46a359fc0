// Detection of another running copy of the program.
#pragma once

#include <QLockFile>
#include <QString>

namespace varkel::app {

class Dialogs;

// Varkel.lock in the user's runtime folder ($XDG_RUNTIME_DIR, when it names a folder), else
// Varkel-UID.lock in the temporary folder, a name of the user's own. Found without Qt's
// runtime location, which says in English on standard error that the variable is unset.
QString instanceLockPath();

// Whether a message of Qt's is its notice about the user's runtime folder (unset, not a
// folder, not private): the program keeps no file of Qt's there, and its own lock is placed by
// instanceLockPath(), so the notice is not shown.
bool isRuntimeFolderNotice(const QString& message);

// Held for as long as the program runs; a copy that finds the lock taken starts all the same.
class InstanceLock {
  public:
    explicit InstanceLock(const QString& path);

    // True when another live copy holds the lock.
    bool otherCopyRunning() const { return otherCopyRunning_; }

  private:
    QLockFile lock_;
    bool otherCopyRunning_;
};

// Shows the "already running" warning when another copy holds the lock.
void warnIfOtherCopyRunning(const InstanceLock& lock, Dialogs& dialogs);

} // namespace varkel::app
