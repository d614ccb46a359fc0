// The dialog of the project texts a book is handed in with: 工程名称, 子项名称 and the three who
// sign it (计算, 校对, 审核).
#pragma once

#include "io/project.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace varkel::app {

class Dialogs;

class ProjectDialog final : public QDialog {
    Q_OBJECT
  public:
    ProjectDialog(Dialogs& dialogs, const io::ProjectTexts& texts, QWidget* parent = nullptr);

    // As the dialog shows them now.
    io::ProjectTexts texts() const;

    // Closes the dialog only when every text may stand in the book; else a warning names the
    // first one at fault, which gets the focus.
    void accept() override;

  private:
    Dialogs& dialogs_;
    std::array<QLineEdit*, io::projectTextCount> edits_{}; // in the order of io::projectTexts()
};

} // namespace varkel::app
