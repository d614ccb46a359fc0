// The results window: shows the last calculation book, saves it as RTF and prints it.
#pragma once

#include "io/project.h"
#include "run/run.h"

#include <QString>
#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace varkel::app {

class Dialogs;

class ResultsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ResultsWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    // Shows the run's book, its lines as the run made them (the report file is not read back),
    // in place of the last one; Save writes it with the project texts.
    void showBook(std::shared_ptr<const RunOutput> run, const io::ProjectTexts& project = {});

  signals:
    // The return button, or the window closed by its frame: the input window shows again.
    void returned();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void save();
    void print();
    void giveBack();
    QPushButton* button(const char* name, const QString& text, QRect place);
    // The document Save writes: the run's book with its project texts, or, once the user has
    // edited the view, the view's lines as they stand.
    std::string savedRtf() const;

    Dialogs& dialogs_;
    QPlainTextEdit* view_;
    QPushButton* save_;
    std::array<QPushButton*, 3> buttons_{};
    std::shared_ptr<const RunOutput> run_;
    io::ProjectTexts project_;
};

// The save dialog's file-type list for the book.
QString bookFileFilter();

} // namespace varkel::app
