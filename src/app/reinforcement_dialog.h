// The dialog of the book's reinforcement and crack-width section: its eight settings and whether
// the book includes the section; and where the program keeps them between runs.
#pragma once

#include "design/settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QWidget;

namespace varkel::app {

class Dialogs;

struct DesignChoice {
    bool included = false; // off unless asked for: the book is then as it always was
    design::SettingTexts settings;

    friend bool operator==(const DesignChoice&, const DesignChoice&) = default;
};

// What the dialog accepted last, kept in the user's settings; the defaults where nothing is kept.
DesignChoice storedDesignChoice();
void storeDesignChoice(const DesignChoice& choice);

class ReinforcementDialog final : public QDialog {
    Q_OBJECT
  public:
    ReinforcementDialog(Dialogs& dialogs, const DesignChoice& choice, QWidget* parent = nullptr);

    // As the dialog shows it now.
    DesignChoice choice() const;

    // Closes the dialog only when every setting can be read; else a warning names the first
    // setting at fault, which gets the focus.
    void accept() override;

  private:
    Dialogs& dialogs_;
    // In the order of design::settingTable(): a pick list for a choice, a line edit for a number.
    std::array<QWidget*, 8> settings_{};
    QCheckBox* included_;
};

} // namespace varkel::app
