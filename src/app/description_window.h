// The description window: the program's notes for the user.
#pragma once

#include <QWidget>

namespace varkel::app {

class DescriptionWindow : public QWidget {
    Q_OBJECT
  public:
    explicit DescriptionWindow(QWidget* parent = nullptr);

  signals:
    // The confirm button, or the window closed by its frame: the input window shows again.
    void confirmed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void confirm();
};

} // namespace varkel::app
