// The dialog of the book's reinforcement and crack-width section: its eight settings and whether
// the book includes the section; and where the program keeps them between runs.
#pragma once

#include "io/input_file.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QWidget;

namespace varkel::app {

class Dialogs;

// What the dialog accepted last, kept in the user's settings; the defaults where nothing is kept
// (the section off). Nothing is listed as defaulted.
io::DesignChoice storedDesignChoice();
void storeDesignChoice(const io::DesignChoice& choice);

class ReinforcementDialog final : public QDialog {
    Q_OBJECT
  public:
    ReinforcementDialog(Dialogs& dialogs, const io::DesignChoice& choice,
                        QWidget* parent = nullptr);

    // As the dialog shows it now; nothing is listed as defaulted.
    io::DesignChoice choice() const;

    // Closes the dialog only when every setting can be read; else a warning names the first
    // setting at fault, which gets the focus.
    void accept() override;

  private:
    Dialogs& dialogs_;
    // In the order of design::settingTable(): a pick list for a choice, a line edit for a number.
    std::array<QWidget*, design::settingCount> settings_{};
    QCheckBox* section_;
};

} // namespace varkel::app
