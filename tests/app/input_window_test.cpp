// The input window as the user drives it: fields, option rules, Enter, runs and the other windows.
#include "app/description_window.h"
#include "app/fake_dialogs.h"
#include "app/input_form.h"
#include "app/input_window.h"
#include "app/picture_view.h"
#include "app/qstr.h"
#include "app/results_window.h"
#include "app/window_setup.h"
#include "calc/fields.h"
#include "io/encoding.h"
#include "io/reportfile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace varkel::app;
using namespace varkel::app::testing;

namespace {

QByteArray gbk(const std::string& line) {
    const varkel::Result<std::string> bytes =
        varkel::io::encodeLines({line}, varkel::io::Encoding::Gbk);
    return QByteArray::fromStdString(*bytes).chopped(2); // without CR LF
}

// Calls back on each paint event a widget gets while the watcher lives.
class PaintWatcher final : public QObject {
  public:
    PaintWatcher(QWidget* widget, std::function<void()> painted) : painted_(std::move(painted)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_();
        return false;
    }

  private:
    std::function<void()> painted_;
};

QByteArray reportBytes() {
    QFile file(QFile::decodeName(varkel::io::reportFilePath()->c_str()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace

class InputWindowTest : public QObject {
    Q_OBJECT

    WindowSetup setup_;
    FakeDialogs dialogs_;
    std::unique_ptr<InputWindow> form_;

    QComboBox* field(const char* name) const { return child<QComboBox>(form_.get(), name); }
    QString text(const char* name) const { return field(name)->currentText(); }
    template <typename W = QPushButton> W* control(const char* name) const {
        return child<W>(form_.get(), name);
    }
    void showForm() {
        form_->show();
        testing::waitForActive(form_.get());
    }

  private slots:
    void init() {
        dialogs_ = FakeDialogs();
        QFile::remove(QFile::decodeName(varkel::io::reportFilePath()->c_str()));
        form_ = std::make_unique<InputWindow>(dialogs_);
    }
    void cleanup() { form_.reset(); }

    void hasEveryControlByName() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Varkel程序V2.2版    2002年7月23日更新"));
        for (const varkel::FieldInfo& info : varkel::fieldTable()) {
            QComboBox* box = field(std::string(info.name).c_str());
            QVERIFY2(box, info.name.data());
            QVERIFY(box->isEditable());
        }
        for (const char* name : {"Frame1", "Frame2", "Frame3", "Frame4"}) {
            QVERIFY2(control<QGroupBox>(name), name);
            QCOMPARE(control<QGroupBox>(name)->title(), QString());
        }
        for (const char* name : {"Option1", "Option2", "Option3", "Option4"})
            QVERIFY2(control<QRadioButton>(name), name);
        QVERIFY(control<QWidget>("Image1"));
        QVERIFY(control<QTextEdit>("Text1")->isReadOnly());
        QCOMPARE(control("Command1")->text(), QStringLiteral("计   算"));
        QCOMPARE(control("exit")->text(), QStringLiteral("退   出"));
        QCOMPARE(control("Command2")->text(), QStringLiteral("说   明"));
        QVERIFY(control("Command1")->isDefault());
        QCOMPARE(control("exit")->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(control("exit")->cursor().hotSpot(), QPoint(0, 0));
    }

    // The lists are filled in the load order, yet every field keeps its default, also the two
    // whose default is not in their list.
    void pickListsAndDefaults() {
        const std::array<std::string_view, 16> loadOrder = {"P1", "a1", "n1", "H0", "ht", "h1",
                                                            "h2", "h4", "C1", "Hd", "H",  "B",
                                                            "Hw", "D1", "R",  "Kf"};
        std::array<std::string_view, 16> filled{};
        for (std::size_t i = 0; i < filled.size(); ++i)
            filled[i] = varkel::fieldInfo(form::pickListOrder[i]).name;
        QCOMPARE(filled, loadOrder);
        const varkel::Fields defaults;
        for (const varkel::FieldInfo& info : varkel::fieldTable()) {
            QComboBox* box = field(std::string(info.name).c_str());
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            QStringList picks;
            for (std::string_view pick : info.picks)
                picks << qstr(pick);
            QCOMPARE(items, picks);
            QCOMPARE(box->currentText(), QString::fromStdString(defaults.*info.text));
        }
        QCOMPARE(text("h1"), QStringLiteral("200"));
        QCOMPARE(text("R"), QStringLiteral("90"));
    }

    // An open list highlights the pick equal to the field's text, or none when the text is no
    // pick, whether the program or the user put the text there.
    void openListHighlightsTheFieldsText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed"); // empty: the default stays
        QTest::addColumn<int>("row");       // -1: none
        QTest::newRow("D1's default 30") << "D1"
                                         << "" << 1;
        QTest::newRow("Kf's default 1.10") << "Kf"
                                           << "" << 0;
        QTest::newRow("h1's default 200, no pick") << "h1"
                                                   << "" << -1;
        QTest::newRow("P1 typed 2.5") << "P1"
                                      << "2.5" << 2;
        QTest::newRow("H0 typed 4800, the last pick") << "H0"
                                                      << "4800" << 14;
        QTest::newRow("D1 typed 3, no pick") << "D1"
                                             << "3" << -1;
    }

    void openListHighlightsTheFieldsText() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, row);
        showForm();
        QComboBox* box = field(name.toLatin1());
        if (!typed.isEmpty()) {
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), typed);
        }
        const QString text = box->currentText();
        box->showPopup();
        const QModelIndex highlighted = box->view()->currentIndex();
        QCOMPARE(highlighted.isValid() ? highlighted.row() : -1, row);
        QCOMPARE(box->view()->selectionModel()->selectedIndexes().size(), row < 0 ? 0 : 1);
        if (row >= 0) QCOMPARE(box->itemText(row), text);
        box->hidePopup();
        QCOMPARE(box->currentText(), text); // opening the list changes nothing
    }

    void optionRules_data() {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("columns") << "Option1"
                                 << "Option2"
                                 << "n1"
                                 << "a1";
        QTest::newRow("ground water") << "Option3"
                                      << "Option4"
                                      << "Hd"
                                      << "Kf";
    }

    // "无"/"否" write 0 and lock the pair; "有"/"是" unlock it and give back the texts it had.
    void optionRules() {
        QFETCH(QString, on);
        QFETCH(QString, off);
        QFETCH(QString, first);
        QFETCH(QString, second);
        showForm();
        auto* onButton = control<QRadioButton>(on.toLatin1());
        auto* offButton = control<QRadioButton>(off.toLatin1());
        QComboBox* pair[] = {field(first.toLatin1()), field(second.toLatin1())};
        pair[0]->setEditText("3");
        pair[1]->setEditText("1.15");
        QTest::mouseClick(offButton, Qt::LeftButton);
        for (QComboBox* box : pair) {
            QCOMPARE(box->currentText(), QStringLiteral("0"));
            QVERIFY(!box->isEnabled());
        }
        QCOMPARE(text("H0"), QStringLiteral("2400"));
        QTest::mouseClick(onButton, Qt::LeftButton);
        for (QComboBox* box : pair)
            QVERIFY(box->isEnabled());
        QCOMPARE(pair[0]->currentText(), QStringLiteral("3"));
        QCOMPARE(pair[1]->currentText(), QStringLiteral("1.15"));
        pair[0]->setEditText("4");
        QTest::mouseClick(onButton, Qt::LeftButton);
        QCOMPARE(pair[0]->currentText(), QStringLiteral("4"));
        // Off and on again gives back what was typed last.
        QTest::mouseClick(offButton, Qt::LeftButton);
        QTest::mouseClick(onButton, Qt::LeftButton);
        QCOMPARE(pair[0]->currentText(), QStringLiteral("4"));
        QCOMPARE(pair[1]->currentText(), QStringLiteral("1.15"));
    }

    // Each field's tooltip names it and gives its range; those of Hw and n1 say what the run
    // puts in their place.
    void toolTipsSayWhatTheRunTakes() {
        for (const varkel::FieldInfo& info : varkel::fieldTable()) {
            const QString tip = field(std::string(info.name).c_str())->toolTip();
            QCOMPARE(tip.section(u'\n', 0, 0), fieldTitleOf(qstr(info.name)));
        }
        QVERIFY(field("Hw")->toolTip().contains(QStringLiteral("池壁高度 H0")));
        QVERIFY2(field("h4")->toolTip().contains(QStringLiteral("范围：大于 0，不大于 5000 mm")),
                 qPrintable(field("h4")->toolTip()));
        QVERIFY2(field("Kf")->toolTip().contains(QStringLiteral("Hd 为 0 时不检查")),
                 qPrintable(field("Kf")->toolTip()));
        QVERIFY(field("n1")->toolTip().contains(QStringLiteral("支柱数取 0")));
    }

    // A typed text is taken as typed: no pick completes it, and Enter adds nothing to the list.
    void typedTextStaysAsTyped() {
        showForm();
        QComboBox* box = field("Hd");
        box->setFocus();
        box->lineEdit()->clear();
        QTest::keyClicks(box, "1");
        QCOMPARE(box->currentText(), QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->count(), int(varkel::findField("Hd")->picks.size()));
    }

    void enterStartsRun_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in a field") << "H0" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in a field") << "Kf" << int(Qt::Key_Enter);
        QTest::newRow("Return on an option") << "Option3" << int(Qt::Key_Return);
        QTest::newRow("Return on the calculate button") << "Command1" << int(Qt::Key_Return);
    }

    void enterStartsRun() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        showForm();
        auto* target = control<QWidget>(focus.toLatin1());
        target->setFocus();
        // Through the window, as a real key press comes, to whichever widget has the focus.
        QTest::keyClick(form_->windowHandle(), Qt::Key(key));
        QVERIFY(!form_->isVisible());
        QVERIFY(shownWindow<ResultsWindow>());
        QVERIFY(!reportBytes().isEmpty());
        QVERIFY(dialogs_.warnings.isEmpty());
    }

    // Enter on another button presses that button, not the calculate button.
    void enterOnTheDescriptionButtonOpensIt() {
        showForm();
        control("Command2")->setFocus();
        QTest::keyClick(control("Command2"), Qt::Key_Return);
        QVERIFY(shownWindow<DescriptionWindow>());
        QVERIFY(!shownWindow<ResultsWindow>());
        QVERIFY(reportBytes().isEmpty());
    }

    // An open pool: the run writes n1 "0" and H0's text into Hw, in the report and the fields.
    void runNormalisesFieldsAndReturnKeepsThem() {
        showForm();
        field("h2")->setEditText("0");
        field("Hw")->setEditText("1000");
        field("H0")->setEditText("3000");
        QTest::mouseClick(control("Command1"), Qt::LeftButton);
        QCOMPARE(text("Hw"), QStringLiteral("3000"));
        QCOMPARE(text("n1"), QStringLiteral("0"));
        const std::string hwLine = std::string("  池内水位Hw=") + "3000(mm)";
        QVERIFY(reportBytes().contains(gbk(hwLine)));
        ResultsWindow* results = shownWindow<ResultsWindow>();
        QVERIFY(results);
        QVERIFY(!form_->isVisible());
        auto* view = child<QWidget>(results, "RTBox1");
        QVERIFY(view);
        QVERIFY(view->property("plainText").toString().contains(QString::fromStdString(hwLine)));

        emit results->returned();
        QVERIFY(form_->isVisible());
        QCOMPARE(text("Hw"), QStringLiteral("3000"));
        QCOMPARE(text("n1"), QStringLiteral("0"));
        QCOMPARE(text("h2"), QStringLiteral("0"));

        // The second run reuses the one results window.
        results->hide();
        QTest::mouseClick(control("Command1"), Qt::LeftButton);
        QCOMPARE(shownWindow<ResultsWindow>(), results);
    }

    // Back from the results, the window paints the sketch from what it drew at the start.
    void sketchIsDrawnOnceAcrossRuns() {
        showForm();
        auto* sketch = control<PictureView>("Image1");
        QVERIFY(sketch);
        waitUntil([&] { return !sketch->drawn().isNull(); });
        const qint64 drawn = sketch->drawn().cacheKey();
        int paints = 0;
        const PaintWatcher watcher(sketch, [&] { ++paints; });
        QTest::mouseClick(control("Command1"), Qt::LeftButton);
        emit shownWindow<ResultsWindow>()->returned();
        testing::waitForExposed(form_.get());
        waitUntil([&] { return paints > 0; });
        QCOMPARE(sketch->drawn().cacheKey(), drawn);
    }

    void badInputIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("not a number") << "H0"
                                      << "abc";
        QTest::newRow("empty") << "B"
                               << "";
        QTest::newRow("zero divisor") << "H0"
                                      << "0";
        QTest::newRow("out of range") << "h4"
                                      << "-200";
        QTest::newRow("a fraction of a column") << "n1"
                                                << "2.5";
    }

    // The original stopped with a crash; now the user is told which field is at fault.
    void badInputIsRefused() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        showForm();
        field(name.toLatin1())->setEditText(text);
        control("Command1")->setFocus();
        QTest::mouseClick(control("Command1"), Qt::LeftButton);
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY(dialogs_.warnings[0].startsWith(QStringLiteral("输入错误|")));
        QVERIFY2(dialogs_.warnings[0].contains(fieldTitleOf(name)),
                 qPrintable(dialogs_.warnings[0]));
        QVERIFY(form_->isVisible());
        QVERIFY(!shownWindow<ResultsWindow>());
        QCOMPARE(QApplication::focusWidget(), field(name.toLatin1()));
        QCOMPARE(field(name.toLatin1())->currentText(), text);
    }

    void descriptionThenConfirm() {
        showForm();
        field("H")->setEditText("4500");
        QTest::mouseClick(control("Command2"), Qt::LeftButton);
        DescriptionWindow* notes = shownWindow<DescriptionWindow>();
        QVERIFY(notes);
        QVERIFY(!form_->isVisible());
        QTest::mouseClick(child<QPushButton>(notes, "Command1"), Qt::LeftButton);
        QVERIFY(!notes->isVisible());
        QVERIFY(form_->isVisible());
        QCOMPARE(text("H"), QStringLiteral("4500"));
        // Opened again, it is the same window.
        QTest::mouseClick(control("Command2"), Qt::LeftButton);
        QCOMPARE(shownWindow<DescriptionWindow>(), notes);
        notes->close();
        QVERIFY(form_->isVisible());
    }

    void ending_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("exit button") << false;
        QTest::newRow("window frame") << true;
    }

    // Both stop the event loop and leave no window behind, the hidden ones included.
    void ending() {
        QFETCH(bool, byFrame);
        showForm();
        QTest::mouseClick(control("Command1"), Qt::LeftButton);
        emit shownWindow<ResultsWindow>()->returned();
        QTimer::singleShot(0, form_.get(), [&] {
            if (byFrame)
                form_->close();
            else
                control("exit")->click();
        });
        QTimer neverQuit; // ends the loop only if the quit never came
        neverQuit.setSingleShot(true);
        connect(&neverQuit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        neverQuit.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // The Windows faces resolve to the free faces that stand in for them.
    void facesAreSubstituted() {
        QCOMPARE(QFontInfo(control("Command1")->font()).family(), QStringLiteral("AR PL UMing CN"));
        QCOMPARE(QFontInfo(control<QTextEdit>("Text1")->font()).family(),
                 QStringLiteral("AR PL UKai CN"));
        QCOMPARE(QFontInfo(control<QLabel>("LabelAuthor")->font()).family(),
                 QStringLiteral("AR PL UKai CN"));
    }

    // The window's icon, the verse, the credit lines and the verdict strip come right after the
    // rest of the window, so that its first paint draws no icon, loads no Kai, lays out none of
    // their glyphs and runs nothing; then they are as always: centred lines as tall as the
    // face, all eight in the box, labels as large as their text.
    void latePartsComeRightAfterTheFirstPaint() {
        auto* verse = control<QTextEdit>("Text1");
        const QList<QWidget*> late = {verse,
                                      control<QLabel>("LabelAuthor"),
                                      control<QLabel>("LabelMail"),
                                      control<QLabel>("LabelEmployer"),
                                      control<QLabel>("LabelPhone"),
                                      control<QWidget>("verdictStrip")};
        auto anyShown = [&] {
            return !form_->windowIcon().isNull() ||
                   std::any_of(late.begin(), late.end(), [](QWidget* w) { return w->isVisible(); });
        };
        bool firstPaint = true;
        bool lateAtFirstPaint = false;
        const PaintWatcher watcher(form_.get(), [&] {
            if (std::exchange(firstPaint, false)) lateAtFirstPaint = anyShown();
        });
        showForm();
        QVERIFY(!firstPaint);
        QVERIFY(!lateAtFirstPaint);
        waitUntil([&] {
            return std::all_of(late.begin(), late.end(), [](QWidget* w) { return w->isVisible(); });
        });
        QVERIFY(!form_->windowIcon().pixmap(32, 32).isNull());
        const QTextBlockFormat lines = verse->document()->lastBlock().blockFormat();
        QCOMPARE(lines.alignment(), Qt::AlignHCenter);
        QCOMPARE(lines.lineHeightType(), int(QTextBlockFormat::FixedHeight));
        QCOMPARE(lines.lineHeight(), qreal(QFontInfo(verse->font()).pixelSize()));
        QCOMPARE(verse->document()->blockCount(), 8);
        QVERIFY(verse->document()->size().height() <= verse->viewport()->height());
        for (QWidget* label : late.mid(1, 4))
            QCOMPARE(label->size(), label->sizeHint());
    }

    void verseBox() {
        const QStringList lines = control<QTextEdit>("Text1")->toPlainText().split(u'\n');
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines.mid(0, 4), (QStringList{QStringLiteral(" 耕犁千亩实千箱， "),
                                               QStringLiteral(" 力尽筋疲谁复伤？ "),
                                               QStringLiteral(" 但得众生皆得饱，"),
                                               QStringLiteral(" 不辞羸病卧残阳。")}));
    }
};

QTEST_MAIN(InputWindowTest)
#include "input_window_test.moc"
