// The results window: shows the last calculation book, saves it as RTF and prints it.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace varkel::app {

class Dialogs;

class ResultsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ResultsWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    // Replaces the view's contents by the report file's text (GBK, CR LF lines). The result is
    // the error message when the file cannot be read, or nothing; on an error the view keeps
    // what it showed.
    std::optional<QString> loadReport(const QString& path);

  signals:
    // The return button, or the window closed by its frame: the input window shows again.
    void returned();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void save();
    void print();
    void giveBack();
    QPushButton* button(const char* name, const QString& text, QRect place);

    Dialogs& dialogs_;
    QPlainTextEdit* view_;
    QPushButton* save_;
    // The save dialog's file-type list, none the first time: the list is set only after the
    // dialog has been shown once, and kept for the window's life.
    QString saveFilter_;
};

} // namespace varkel::app
