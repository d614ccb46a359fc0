// The results window: shows the last calculation book, saves it as RTF and prints it.
#pragma once

#include <QWidget>

#include <optional>

namespace varkel::app {

class Dialogs;

class Form2 : public QWidget {
    Q_OBJECT
  public:
    explicit Form2(Dialogs& dialogs, QWidget* parent = nullptr);

    // Replaces the view's contents by the report file's text (GBK, CR LF lines). The result is
    // the error message when the file cannot be read, or nothing.
    std::optional<QString> loadReport(const QString& path);

  signals:
    // The return button, or the window closed by its frame: the input window shows again.
    void returned();
};

} // namespace varkel::app
