// The results window: shows the last calculation book and, in the tab 弯矩图, its moment
// diagrams; saves it as RTF and prints it.
#pragma once

#include "diagrams/pictures.h"
#include "io/project.h"
#include "run/run.h"

#include <QString>
#include <QTextCursor>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace varkel::app {

class Dialogs;
class DiagramsView;

class ResultsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ResultsWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    // Shows the run's book, its lines as the run made them (the report file is not read back),
    // in place of the last one; Save writes it with the project texts.
    // inputFile is the input file the run's fields came from, which Save never replaces.
    void showBook(std::shared_ptr<const RunOutput> run, const io::ProjectTexts& project = {},
                  const QString& inputFile = {});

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
    // edited the view, the view's lines as they stand, with the same pictures, header, page
    // numbers and signatures.
    std::string savedRtf();
    // The run's moment diagrams, drawn when first needed.
    const std::vector<diagrams::Picture>& pictures();
    void showDiagrams();
    // How many of the view's lines stand before the pictures, edits included.
    int picturesAfter() const;

    Dialogs& dialogs_;
    QTabWidget* tabs_;
    QPlainTextEdit* view_;
    DiagramsView* diagrams_;
    QPushButton* save_;
    std::array<QPushButton*, 3> buttons_{};
    std::shared_ptr<const RunOutput> run_;
    io::ProjectTexts project_;
    QString inputFile_;
    std::optional<std::vector<diagrams::Picture>> pictures_;
    // At the start of the line before which the pictures stand; it moves with the user's edits.
    QTextCursor picturesPlace_;
};

// The save dialog's file-type list for the book.
QString bookFileFilter();

} // namespace varkel::app
