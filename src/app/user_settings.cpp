#include "app/user_settings.h"

#include <QFileInfo>

namespace varkel::app {
namespace {

const QString recentKey = QStringLiteral("recentFiles");

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

void storeRecent(const QStringList& files) {
    UserSettings().setValue(recentKey, files);
}

} // namespace

QStringList recentFiles() {
    QStringList files = UserSettings().value(recentKey).toStringList();
    // A list edited by hand may hold anything: keep what the menu can offer.
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, recentFileCount);
}

void addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    const QString file = absolute(path);
    files.removeAll(file);
    files.prepend(file);
    storeRecent(files.mid(0, recentFileCount));
}

void removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(absolute(path));
    storeRecent(files);
}

} // namespace varkel::app
