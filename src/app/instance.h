// Detection of another running copy of the program.
#pragma once

#include <QLockFile>
#include <QString>

namespace varkel::app {

class Dialogs;

// Varkel.lock in the user's runtime folder, or in the temporary folder when there is none.
QString instanceLockPath();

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
