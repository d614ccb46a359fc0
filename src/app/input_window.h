// The input window: the sixteen fields of a pool, the option pairs that switch columns and
// ground water on and off, the calculate, exit and description buttons, and the menu that opens
// and saves the fields as an input file.
#pragma once

#include "app/reinforcement_dialog.h"
#include "io/input_document.h"
#include "io/project.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QRadioButton;
class QTextEdit;

namespace varkel::app {

namespace form {
struct OptionPair;
}
class Dialogs;
class FieldOutline;
class VerdictStrip;
class ResultsWindow;
class DescriptionWindow;

class InputWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit InputWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~InputWindow() override;

    // One calculation run from the field texts; on success the results window replaces this one.
    void calculate();
    void showDescription();
    // Ends the program, every window closed and the event loop stopped, once the changes to the
    // open file are saved or given up; false when the user chose to stay.
    bool exitProgram();

    // The input file's fields replace the window's, after asking to save the changes to the
    // file open until now. A file that cannot be read is refused with a warning and changes
    // nothing; fields it lacks take their defaults, and a note says which. True when opened.
    bool openFile(const QString& path);
    // The file named on the program's command line, if any.
    void openAtStart(const std::optional<QString>& file);
    // The menu's 打开…, 保存 and 另存为…; the latter two are true once the file is written.
    void openChosenFile();
    bool save();
    bool saveAs();
    // The menu's 配筋及裂缝验算…: the section's settings, kept once accepted.
    void editDesign();
    // The menu's 工程信息…: the project texts the saved and printed book carry, kept with the
    // input; a change marks the title as a changed field does.
    void editProject();
    const io::ProjectTexts& project() const;
    // Whether the book includes the reinforcement section, and its settings, as the next run
    // and the next save take them: the open file's, else what the dialog accepted last.
    const io::DesignChoice& design() const;

    // The open input file, "" when none.
    QString filePath() const;
    // The fields or the section's choice differ from the open file's texts.
    bool isModified() const;

  signals:
    // The verdict strip shows the run of the fields as they stand, or why there is none.
    void verdictsShown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildMenus();
    void fillRecentMenu(QMenu* menu);
    void openRecentFile(const QString& path);
    void buildGroups(QWidget* client);
    void buildOptions(QWidget* group, const form::OptionPair& pair);
    void buildButtons(QWidget* client);
    void fillPickLists();
    QComboBox* field(Field f) const;
    // The field of that symbol (an error's field), or nullptr.
    QComboBox* field(std::string_view name) const;
    // The document's field texts in the boxes, and its pairs in the option buttons.
    void showFieldTexts(const Fields& fields);
    void showPairs();
    // Saves the document to path, or to its own file when path is empty.
    bool writeFile(const QString& path);
    // True when nothing is lost: no changes, or they were saved or given up.
    bool changesSettled();
    void updateTitle();
    void refuse(const Error& error);
    // The focus on the field of that name, its text selected; nothing for another name.
    void focusField(std::string_view name);
    void showReport(std::shared_ptr<const RunOutput> run);
    void endProgram();
    // The strip's run on the next turn of the event loop, however many edits come before it.
    void verdictsDue();
    void showVerdicts();
    // Once the window has been painted: its icon, the verse and the credits.
    void addLateParts();

    Dialogs& dialogs_;
    std::array<QComboBox*, fieldCount> fields_{}; // indexed by Field
    QTextEdit* verse_;
    std::array<QLabel*, 4> credits_;
    // By io::OptionPair: 有 and 无 of the columns, 是 and 否 of the ground water.
    std::array<std::array<QRadioButton*, 2>, 2> options_{};
    bool latePartsDue_ = false;
    VerdictStrip* strip_;
    // The red outline of the field that the strip's run refused; hidden while none is.
    FieldOutline* outline_;
    bool verdictsDue_ = false;
    // The input as the boxes show it, and the file it was opened from or saved to. Its design
    // choice is read from the user's settings when first needed: the start reads none.
    mutable io::InputDocument doc_;
    mutable bool designRead_ = false;
    std::unique_ptr<ResultsWindow> results_;         // made by the first run
    std::unique_ptr<DescriptionWindow> description_; // made when first opened
};

// The file-type list of the input files' dialogs.
QString inputFileFilter();

} // namespace varkel::app
