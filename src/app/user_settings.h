// What the program keeps for the user between its runs, in Varkel/Varkel.conf in the user's
// configuration folder ($XDG_CONFIG_HOME, else $HOME/.config).
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace varkel::app {

class UserSettings final : public QSettings {
  public:
    UserSettings() : QSettings(QStringLiteral("Varkel"), QStringLiteral("Varkel")) {}
};

// How many input files the menu of recent files offers.
inline constexpr int recentFileCount = 8;

// The input files opened last, the newest first, as absolute paths.
QStringList recentFiles();

// Puts the file first in the list, once, and drops the oldest beyond recentFileCount.
void addRecentFile(const QString& path);

void removeRecentFile(const QString& path);

} // namespace varkel::app
