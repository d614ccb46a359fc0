// The input window: the sixteen fields of a pool, the option pairs that switch columns and
// ground water on and off, and the calculate, exit and description buttons.
#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <string_view>

class QComboBox;
class QLabel;
class QTextEdit;

namespace varkel {
struct Fields;
}

namespace varkel::app {

class Dialogs;
class ResultsWindow;
class DescriptionWindow;

class InputWindow : public QWidget {
    Q_OBJECT
  public:
    explicit InputWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~InputWindow() override;

    // The order in which the pick lists are filled at load.
    static const std::array<std::string_view, 16>& pickListOrder();

    // One calculation run from the field texts; on success the results window replaces this one.
    void calculate();
    void showDescription();
    // Ends the program: every window closes and the event loop stops.
    void exitProgram();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void buildGroups();
    void buildColumnOptions(QWidget* group);
    void buildGroundWaterOptions(QWidget* group);
    void buildButtons();
    void fillPickLists();
    QComboBox* field(std::string_view name) const;
    Fields fieldTexts() const;
    void showFieldTexts(const Fields& fields);
    void refuse(const QString& error, std::string_view fieldName);
    bool showReport();
    // Once the window has been painted: its icon, the verse and the credits.
    void addLateParts();

    Dialogs& dialogs_;
    QTextEdit* verse_;
    std::array<QLabel*, 4> credits_;
    bool latePartsDue_ = false;
    std::unique_ptr<ResultsWindow> results_;         // made by the first run
    std::unique_ptr<DescriptionWindow> description_; // made when first opened
};

} // namespace varkel::app
