// The input window's menu and its input files: where the controls sit below the menu bar, open,
// save, save as, the title's mark, the question before changes are lost, the recent files, a
// dropped file and the file named at start.
#include "app/fake_dialogs.h"
#include "app/golden_books.h"
#include "app/input_window.h"
#include "app/reinforcement_dialog.h"
#include "app/results_window.h"
#include "app/twips.h"
#include "app/user_settings.h"
#include "app/window_setup.h"
#include "calc/fields.h"
#include "design/settings.h"
#include "io/input_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <unistd.h>

using namespace varkel::app;
using namespace varkel::app::testing;

Q_DECLARE_METATYPE(varkel::app::SaveAnswer)

namespace {

const QString caption = QStringLiteral("Varkel程序V2.2版    2002年7月23日更新");

// A file of every field's default text but for the ones given, as the program writes it.
void writePool(const QString& path, const QList<std::pair<QByteArray, QString>>& texts,
               const std::vector<varkel::io::JsonMember>& others = {}) {
    varkel::io::InputSet set;
    for (const auto& [name, text] : texts)
        set.fields.*varkel::findField(name.toStdString())->text = text.toStdString();
    set.otherMembers = others;
    QVERIFY(varkel::io::writeInputFile(QFile::encodeName(path).toStdString(), set).ok());
}

varkel::io::InputSet readPool(const QString& path) {
    const varkel::Result<varkel::io::InputSet> set =
        varkel::io::readInputFile(QFile::encodeName(path).toStdString());
    return set ? *set : varkel::io::InputSet{};
}

QMimeData* urls(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> list;
    for (const QString& path : paths)
        list << QUrl::fromLocalFile(path);
    data->setUrls(list);
    data->setText(paths.join(u'\n')); // as file managers add, which a line edit would take
    return data;
}

} // namespace

class InputFilesTest : public QObject {
    Q_OBJECT

    WindowSetup setup_;
    QTemporaryDir dir_;
    FakeDialogs dialogs_;
    std::unique_ptr<InputWindow> form_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    QComboBox* field(const char* name) const { return child<QComboBox>(form_.get(), name); }
    QString text(const char* name) const { return field(name)->currentText(); }
    QMenu* fileMenu() const { return child<QMenu>(form_.get(), "fileMenu"); }
    QAction* action(const char* name) const { return child<QAction>(form_.get(), name); }
    void showForm() {
        form_->show();
        testing::waitForActive(form_.get());
    }
    QString titleWith(const QString& file) const { return caption + " - " + file; }

    // The recent files as the menu offers them, opened.
    QList<QAction*> recentActions() const {
        auto* menu = child<QMenu>(form_.get(), "recentMenu");
        emit menu->aboutToShow();
        return menu->actions();
    }
    QStringList recentShown() const {
        QStringList shown;
        for (QAction* a : recentActions())
            shown << a->text();
        return shown;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(UserSettings().fileName().startsWith(setup_.configPath()));
    }

    void init() {
        dialogs_ = FakeDialogs();
        UserSettings().clear();
        form_ = std::make_unique<InputWindow>(dialogs_);
    }
    void cleanup() { form_.reset(); }

    // The window is as tall as before plus the menu bar and the verdict strip below the form,
    // and every control sits where it sat, now in the client area below the bar.
    void controlsKeepTheirPlacesBelowTheMenuBar() {
        showForm();
        QMenuBar* bar = form_->menuBar();
        const int barHeight = bar->height();
        QVERIFY(barHeight > 0);
        auto* strip = child<QWidget>(form_.get(), "verdictStrip");
        QVERIFY(strip);
        const int stripHeight = strip->height();
        QVERIFY(stripHeight > 0);
        QCOMPARE(bar->geometry(), QRect(0, 0, twips(10050), barHeight));
        QCOMPARE(form_->size(), QSize(twips(10050), twips(7260) + stripHeight + barHeight));
        QWidget* client = form_->centralWidget();
        QCOMPARE(client->geometry(), QRect(0, barHeight, twips(10050), twips(7260) + stripHeight));
        QCOMPARE(strip->geometry(), QRect(0, twips(7260), twips(10050), stripHeight));
        const QList<std::pair<const char*, QRect>> places = {
            {"Image1", twipsRect(120, 120, 7380, 4215)},
            {"Frame1", twipsRect(7680, 0, 2295, 4335)},
            {"Frame2", twipsRect(120, 4440, 5175, 1215)},
            {"Frame3", twipsRect(120, 5760, 5175, 735)},
            {"Frame4", twipsRect(5400, 4440, 2175, 2055)},
            {"Text1", twipsRect(7680, 4560, 2295, 1935)},
            {"Command1", twipsRect(6120, 6720, 1200, 375)},
            {"exit", twipsRect(7440, 6720, 1200, 375)},
            {"Command2", twipsRect(8760, 6720, 1200, 375)},
        };
        for (const auto& [name, place] : places) {
            auto* control = child<QWidget>(form_.get(), name);
            QVERIFY2(control, name);
            QCOMPARE(control->parentWidget(), client);
            QCOMPARE(control->geometry(), place);
        }
        // Inside their groups, as before.
        QCOMPARE(field("H")->geometry(), twipsRect(1320, 480, 855, 300));
        QCOMPARE(field("Kf")->geometry(), twipsRect(1320, 1440, 735, 300));
        QCOMPARE(child<QWidget>(form_.get(), "Option2")->geometry(),
                 twipsRect(1200, 300, 495, 255));
    }

    void fileMenuHasItsItems() {
        QMenu* menu = fileMenu();
        QCOMPARE(form_->menuBar()->actions().constFirst()->text(), QStringLiteral("文件"));
        QStringList items;
        QStringList keys;
        for (QAction* a : menu->actions()) {
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
            keys << a->shortcut().toString();
        }
        QCOMPARE(items, (QStringList{"打开…", "保存", "另存为…", "最近打开的文件", "-", "工程信息…",
                                     "-", "退出"}));
        QCOMPARE(keys, (QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "", "", "", "", ""}));
        QVERIFY(menu->actions()[3]->menu());
    }

    // The shortcuts reach their dialogs from anywhere in the window, a field included.
    void shortcutsWork() {
        showForm();
        field("H0")->setFocus();
        QTest::keyClick(form_->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs_.openChoices.size(), 1);
        QTest::keyClick(form_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs_.saveChoices.size(), 1); // no file yet: asks for a name
        QTest::keyClick(form_->windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs_.saveChoices.size(), 2);
        for (const FileChoice& choice : dialogs_.openChoices + dialogs_.saveChoices) {
            QCOMPARE(choice.filter, QStringLiteral("Varkel 输入文件 (*.varkel)"));
            QCOMPARE(choice.defaultSuffix, QStringLiteral("varkel"));
        }
        QCOMPARE(text("H0"), QStringLiteral("2400"));
    }

    // The file's texts as they are, blanks, full-width digits and long numbers included; the
    // option pairs as the texts say.
    void openShowsTheFilesFields() {
        const QString file = path("池A.varkel");
        writePool(file, {{"H", " 4500 "},
                         {"B", "３０００"},
                         {"h4", "250.0000000000000000000000000000000000001"},
                         {"n1", "0"},
                         {"a1", "0"},
                         {"Hd", "1000"}});
        showForm();
        QTest::mouseClick(child<QRadioButton>(form_.get(), "Option4"), Qt::LeftButton);
        QVERIFY(!field("Hd")->isEnabled());
        dialogs_.openPath = file;
        action("openAction")->trigger();
        QCOMPARE(text("H"), QStringLiteral(" 4500 "));
        QCOMPARE(text("B"), QStringLiteral("３０００"));
        QCOMPARE(text("h4"), QStringLiteral("250.0000000000000000000000000000000000001"));
        QCOMPARE(text("Hd"), QStringLiteral("1000"));
        QCOMPARE(text("Kf"), QStringLiteral("1.10"));
        QVERIFY(child<QRadioButton>(form_.get(), "Option2")->isChecked());
        QVERIFY(!field("n1")->isEnabled() && !field("a1")->isEnabled());
        QVERIFY(child<QRadioButton>(form_.get(), "Option3")->isChecked());
        QVERIFY(field("Hd")->isEnabled() && field("Kf")->isEnabled());
        QCOMPARE(form_->windowTitle(), titleWith("池A.varkel"));
        QCOMPARE(form_->filePath(), file);
        QVERIFY(dialogs_.warnings.isEmpty());
        // Full-width digits are kept as typed, and named as the text a run would refuse.
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY2(dialogs_.messages[0].contains(fieldTitleOf("B")),
                 qPrintable(dialogs_.messages[0]));
        QVERIFY(dialogs_.questions.isEmpty());
    }

    void refusedFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such file") << QByteArray() << "文件或文件夹不存在";
        QTest::newRow("not JSON") << QByteArray("{\n  \"format\": \"varkel-pool\",\n  oops\n}\n")
                                  << "第 3 行";
        QTest::newRow("another format")
            << QByteArray(R"({"format": "varkel-batch", "version": 1, "fields": {}})")
            << "varkel-batch";
        QTest::newRow("a number for a text")
            << QByteArray(R"({"format": "varkel-pool", "version": 1, "fields": {"H0": 3000}})")
            << "池壁高度 H0 (mm)";
        QTest::newRow("no such field")
            << QByteArray(R"({"format": "varkel-pool", "version": 1, "fields": {"h0": "3000"}})")
            << "“h0”";
    }

    // A warning names the file and what is wrong; fields, options, title and file stay.
    void refusedFileChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString good = path("good.varkel");
        writePool(good, {{"H", "5000"}});
        const QString bad = path("bad.varkel");
        QFile::remove(bad);
        if (!bytes.isEmpty()) writeBytes(bad, bytes);
        QVERIFY(form_->openFile(good));
        field("B")->setEditText("7000");
        const QString title = form_->windowTitle();
        QVERIFY(!form_->openFile(bad));
        QCOMPARE(dialogs_.warnings.size(), 1);
        const QString warning = dialogs_.warnings[0];
        QVERIFY2(warning.startsWith("无法打开|无法打开输入文件“" + bad + "”："),
                 qPrintable(warning));
        QVERIFY2(warning.contains(reason), qPrintable(warning));
        QCOMPARE(text("H"), QStringLiteral("5000"));
        QCOMPARE(text("B"), QStringLiteral("7000"));
        QCOMPARE(form_->windowTitle(), title);
        QCOMPARE(form_->filePath(), good);
        QVERIFY(dialogs_.questions.isEmpty()); // nothing would be lost
        QCOMPARE(recentFiles(), QStringList{good});
    }

    void missingFieldsTakeTheirDefaultsWithANote() {
        const QString file = path("short.varkel");
        writeBytes(file, R"({"format": "varkel-pool", "version": 1, "fields": {"H": "6000"}})"
                         "\n");
        field("H0")->setEditText("3300");
        field("h1")->setEditText("400");
        QVERIFY(form_->openFile(file));
        QCOMPARE(text("H"), QStringLiteral("6000"));
        QCOMPARE(text("H0"), QStringLiteral("2400"));
        QCOMPARE(text("h1"), QStringLiteral("200"));
        QCOMPARE(dialogs_.messages.size(), 1);
        const QString note = dialogs_.messages[0];
        QVERIFY2(note.contains(file), qPrintable(note));
        QVERIFY2(
            note.contains(" B、h4、ht、H0、h1、h2、C1、P1、R、D1、Hw、n1、a1、Hd、Kf，已取默认值"),
            qPrintable(note));
        QCOMPARE(form_->windowTitle(), titleWith("short.varkel")); // the defaults are no change
    }

    // A field the run would refuse is named as the file opens, with the focus on it; the file
    // opens all the same, its texts as they stand.
    void refusedFieldIsNotedOnOpening_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("not a number") << "H0"
                                      << "abc";
        QTest::newRow("zero divisor") << "H"
                                      << "0";
    }

    void refusedFieldIsNotedOnOpening() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const QString file = path("refused.varkel");
        writePool(file, {{name.toLatin1(), text}});
        showForm();
        QVERIFY(form_->openFile(file));
        QCOMPARE(form_->filePath(), file);
        QCOMPARE(field(name.toLatin1())->currentText(), text);
        QCOMPARE(dialogs_.messages.size(), 1);
        const QString note = dialogs_.messages[0];
        QVERIFY2(note.startsWith(QStringLiteral("输入错误|输入文件“") + file +
                                 QStringLiteral("”中的输入不能计算：")),
                 qPrintable(note));
        QVERIFY2(note.contains(fieldTitleOf(name)), qPrintable(note));
        QCOMPARE(QApplication::focusWidget(), field(name.toLatin1()));
        // A file whose fields all read opens without a note.
        writePool(file, {});
        QVERIFY(form_->openFile(file));
        QCOMPARE(dialogs_.messages.size(), 1);
    }

    // The results window's Save never puts the book in place of the input file the run came
    // from, whatever path leads to it; the file stays byte for byte, and nothing is left beside
    // it.
    void bookNeverReplacesTheInputFile_data() {
        QTest::addColumn<QString>("via");
        QTest::newRow("its own path") << "";
        QTest::newRow("a symbolic link") << "link";
        QTest::newRow("a hard link") << "hard";
    }

    void bookNeverReplacesTheInputFile() {
        QFETCH(QString, via);
        const QString file = path("pool.varkel");
        writePool(file, {{"H", "6000"}});
        const QByteArray before = fileBytes(file);
        QString target = file;
        if (via == "link") {
            target = path("book.rtf");
            QVERIFY(QFile::link(file, target));
        } else if (via == "hard") {
            target = path("book.rtf");
            QCOMPARE(
                ::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()),
                0);
        }
        const QStringList entries =
            QDir(dir_.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QVERIFY(form_->openFile(file));
        form_->calculate();
        auto* results = shownWindow<ResultsWindow>();
        QVERIFY(results);
        dialogs_.savePath = target;
        child<QPushButton>(results, "Command1")->click();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY2(dialogs_.warnings[0].startsWith(QStringLiteral("无法保存|")) &&
                     dialogs_.warnings[0].contains(QStringLiteral("是输入文件，不能替换")),
                 qPrintable(dialogs_.warnings[0]));
        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(
            QDir(dir_.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            entries);
        results->hide();
        // Another name is no input: the book is saved there.
        dialogs_.savePath = path("elsewhere.rtf");
        child<QPushButton>(results, "Command1")->click();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY(fileBytes(path("elsewhere.rtf")).startsWith("{\\rtf1"));
        QFile::remove(path("elsewhere.rtf"));
        QFile::remove(target == file ? QString() : target);
    }

    // A design object that lacks some settings: they take their defaults, and a note says so.
    void missingSettingsTakeTheirDefaultsWithANote() {
        const QString file = path("design-short.varkel");
        writeBytes(file, R"({"format": "varkel-pool", "version": 1, "fields": {},
                             "design": {"section": true, "cover": "40"}})");
        QVERIFY(form_->openFile(file));
        QVERIFY(form_->design().sectionSix);
        QCOMPARE(form_->design().settings.cover, "40");
        QCOMPARE(form_->design().settings.concrete, "C30");
        QCOMPARE(dialogs_.messages.size(), 1);
        const QStringList notes = dialogs_.messages[0].split(u'\n');
        QCOMPARE(notes.size(), 2);
        QVERIFY2(notes[1].contains(file) && notes[1].contains(" concrete、steel、bar、wlim、gamma、"
                                                              "psiq、outer，已取默认值"),
                 qPrintable(notes[1]));
        QCOMPARE(form_->windowTitle(), titleWith("design-short.varkel"));
    }

    // The section's choice goes into the file's design object and comes back from it, the kept
    // choice untouched; a change in the dialog marks the title as a changed field does; a file
    // without the object turns the section off.
    void designIsSavedAndReadWithTheFile() {
        varkel::io::DesignChoice chosen;
        chosen.sectionSix = true;
        chosen.settings.concrete = "C40";
        chosen.settings.wlim = "0.2";
        storeDesignChoice(chosen);
        form_ = std::make_unique<InputWindow>(dialogs_);
        const QString file = path("design.varkel");
        dialogs_.savePath = file;
        QVERIFY(form_->saveAs());
        const std::optional<varkel::io::DesignChoice> saved = readPool(file).design;
        QVERIFY(saved);
        QVERIFY(saved->sectionSix);
        QCOMPARE(saved->settings, chosen.settings);

        UserSettings().clear();
        form_ = std::make_unique<InputWindow>(dialogs_);
        QVERIFY(!form_->design().sectionSix);
        QVERIFY(form_->openFile(file));
        QVERIFY(form_->design().sectionSix);
        QCOMPARE(form_->design().settings, chosen.settings);
        QCOMPARE(storedDesignChoice(), varkel::io::DesignChoice{});
        QCOMPARE(form_->windowTitle(), titleWith("design.varkel"));

        const auto setSection = [this](bool on) {
            QTimer::singleShot(0, [on] {
                auto* dialog =
                    qobject_cast<ReinforcementDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->findChild<QCheckBox*>("section")->setChecked(on);
                dialog->accept();
            });
            form_->editDesign();
        };
        setSection(false);
        QCOMPARE(form_->windowTitle(), titleWith("design.varkel*"));
        setSection(true);
        QCOMPARE(form_->windowTitle(), titleWith("design.varkel"));
        setSection(false);
        QVERIFY(form_->save());
        QVERIFY(!readPool(file).design->sectionSix);

        const QString plain = path("plain.varkel");
        writePool(plain, {});
        setSection(true);
        dialogs_.saveAnswer = SaveAnswer::Discard;
        QVERIFY(form_->openFile(plain));
        QVERIFY(!form_->design().sectionSix);
        QCOMPARE(form_->design().settings, chosen.settings); // the dialog's, kept
        QCOMPARE(form_->windowTitle(), titleWith("plain.varkel"));
    }

    // The mark follows the texts: back to the file's text, it goes.
    void titleMarksFieldsThatDifferFromTheFile() {
        showForm();
        field("H")->setEditText("4000");
        QCOMPARE(form_->windowTitle(), caption); // no file: no mark
        const QString file = path("mark.varkel");
        writePool(file, {{"H", "5000"}});
        QVERIFY(form_->openFile(file));
        QCOMPARE(form_->windowTitle(), titleWith("mark.varkel"));
        QLineEdit* edit = field("H")->lineEdit();
        edit->setFocus();
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_0);
        QCOMPARE(form_->windowTitle(), titleWith("mark.varkel*"));
        QVERIFY(form_->isModified());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(form_->windowTitle(), titleWith("mark.varkel"));
        QTest::mouseClick(child<QRadioButton>(form_.get(), "Option2"), Qt::LeftButton);
        QCOMPARE(form_->windowTitle(), titleWith("mark.varkel*"));
        QVERIFY(form_->save());
        QCOMPARE(form_->windowTitle(), titleWith("mark.varkel"));
    }

    // Saved to the open file without a dialog; what the program does not know stays in it.
    void saveWritesTheOpenFile() {
        const QString file = path("kept.varkel");
        const std::vector<varkel::io::JsonMember> others = {{"later", R"({"a":[1,2,{"b":"硬"}]})"},
                                                            {"note", R"("池")"}};
        writePool(file, {{"H", "5000"}}, others);
        const std::vector<varkel::io::JsonMember> written = readPool(file).otherMembers;
        QCOMPARE(written.size(), others.size());
        QVERIFY(form_->openFile(file));
        field("B")->setEditText(" 6000 ");
        action("saveAction")->trigger();
        QVERIFY(dialogs_.saveChoices.isEmpty());
        QVERIFY(dialogs_.warnings.isEmpty());
        const varkel::io::InputSet saved = readPool(file);
        QCOMPARE(saved.fields.H, "5000");
        QCOMPARE(saved.fields.B, " 6000 ");
        QCOMPARE(saved.otherMembers, written);
        QCOMPARE(form_->windowTitle(), titleWith("kept.varkel"));
    }

    // Without a file, save asks for a name as save as does; cancelled, nothing is written.
    void saveWithoutAFileAsksForAName() {
        const QString file = path("new.varkel");
        QFile::remove(file);
        field("H0")->setEditText("3600");
        QVERIFY(!form_->save());
        QCOMPARE(dialogs_.saveChoices.size(), 1);
        QCOMPARE(dialogs_.saveChoices[0].start, QString());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(form_->windowTitle(), caption);

        dialogs_.savePath = file;
        QVERIFY(form_->save());
        QCOMPARE(readPool(file).fields.H0, "3600");
        QCOMPARE(form_->windowTitle(), titleWith("new.varkel"));
        QCOMPARE(form_->filePath(), file);
        QCOMPARE(recentFiles(), QStringList{file});
        // From now on it saves there.
        field("H0")->setEditText("3900");
        QVERIFY(form_->save());
        QCOMPARE(dialogs_.saveChoices.size(), 2);
        QCOMPARE(readPool(file).fields.H0, "3900");
    }

    // Save as writes the new file, starting at the open one, which stays as it was; the members
    // the program does not know go along.
    void saveAsWritesANewFile() {
        const QString first = path("first.varkel");
        const QString second = path("second.varkel");
        QFile::remove(second);
        const std::vector<varkel::io::JsonMember> others = {{"later", "[true]"}};
        writePool(first, {{"H", "5000"}}, others);
        const QByteArray firstBytes = fileBytes(first);
        QVERIFY(form_->openFile(first));
        field("H")->setEditText("8000");
        dialogs_.savePath = second;
        action("saveAsAction")->trigger();
        QCOMPARE(dialogs_.saveChoices.size(), 1);
        QCOMPARE(dialogs_.saveChoices[0].start, first);
        QCOMPARE(fileBytes(first), firstBytes);
        QCOMPARE(readPool(second).fields.H, "8000");
        QCOMPARE(readPool(second).otherMembers, readPool(first).otherMembers);
        QCOMPARE(readPool(second).otherMembers.size(), others.size());
        QCOMPARE(form_->windowTitle(), titleWith("second.varkel"));
        QCOMPARE(recentFiles(), (QStringList{second, first}));
    }

    // A failed write says why, keeps the file and the mark.
    void failedSaveKeepsEverything() {
        const QString file = path("stays.varkel");
        writePool(file, {{"H", "5000"}});
        QVERIFY(form_->openFile(file));
        field("H")->setEditText("6000");
        const QString nowhere = path("no-such-folder/x.varkel");
        dialogs_.savePath = nowhere;
        QVERIFY(!form_->saveAs());
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY2(dialogs_.warnings[0].contains(nowhere), qPrintable(dialogs_.warnings[0]));
        QCOMPARE(form_->filePath(), file);
        QCOMPARE(form_->windowTitle(), titleWith("stays.varkel*"));
        QCOMPARE(readPool(file).fields.H, "5000");
        QCOMPARE(recentFiles(), QStringList{file});
    }

    void changesAreAskedAbout_data() {
        QTest::addColumn<int>("route"); // 0 the frame, 1 the exit button, 2 the menu's 退出
        QTest::addColumn<SaveAnswer>("answer");
        const char* routes[] = {"frame", "exit button", "menu"};
        for (int route = 0; route < 3; ++route) {
            QTest::addRow("%s, save", routes[route]) << route << SaveAnswer::Save;
            QTest::addRow("%s, don't save", routes[route]) << route << SaveAnswer::Discard;
            QTest::addRow("%s, cancel", routes[route]) << route << SaveAnswer::Cancel;
        }
    }

    // Closing with changes asks; 保存 saves and ends, 不保存 ends, 取消 stays.
    void changesAreAskedAbout() {
        QFETCH(int, route);
        QFETCH(SaveAnswer, answer);
        const QString file = path("asked.varkel");
        writePool(file, {{"H", "5000"}});
        showForm();
        QVERIFY(form_->openFile(file));
        field("H")->setEditText("9000");
        dialogs_.saveAnswer = answer;
        if (route == 0)
            form_->close();
        else if (route == 1)
            QTest::mouseClick(child<QPushButton>(form_.get(), "exit"), Qt::LeftButton);
        else
            action("exitAction")->trigger();
        QCOMPARE(dialogs_.questions, QStringList{QStringLiteral(
                                         "输入已改动|输入已经改动，是否保存到“asked.varkel”？")});
        QCOMPARE(form_->isVisible(), answer == SaveAnswer::Cancel);
        QCOMPARE(readPool(file).fields.H, answer == SaveAnswer::Save ? "9000" : "5000");
        QCOMPARE(text("H"), QStringLiteral("9000"));
    }

    void nothingToLoseAsksNothing_data() {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("no file, fields typed") << false;
        QTest::newRow("file as saved") << true;
    }

    void nothingToLoseAsksNothing() {
        QFETCH(bool, withFile);
        showForm();
        if (withFile) {
            writePool(path("same.varkel"), {});
            QVERIFY(form_->openFile(path("same.varkel")));
        } else {
            field("H")->setEditText("9000");
        }
        QVERIFY(form_->close());
        QVERIFY(dialogs_.questions.isEmpty());
        QVERIFY(!form_->isVisible());
    }

    // 保存 that fails keeps the window open: the changes are not lost.
    void failedSaveOnClosingStays() {
        const QString file = path("gone/asked.varkel");
        QVERIFY(QDir(dir_.path()).mkpath("gone"));
        writePool(file, {});
        showForm();
        QVERIFY(form_->openFile(file));
        field("H")->setEditText("9000");
        QVERIFY(QDir(path("gone")).removeRecursively());
        dialogs_.saveAnswer = SaveAnswer::Save;
        QVERIFY(!form_->close());
        QVERIFY(form_->isVisible());
        QCOMPARE(dialogs_.warnings.size(), 1);
    }

    // Opening another file over changes asks too; 取消 keeps the changes and the file.
    void openingOverChangesAsks() {
        const QString first = path("one.varkel");
        const QString second = path("two.varkel");
        writePool(first, {{"H", "5000"}});
        writePool(second, {{"H", "6000"}});
        QVERIFY(form_->openFile(first));
        field("H")->setEditText("5500");
        dialogs_.saveAnswer = SaveAnswer::Cancel;
        QVERIFY(!form_->openFile(second));
        QCOMPARE(dialogs_.questions.size(), 1);
        QCOMPARE(text("H"), QStringLiteral("5500"));
        QCOMPARE(form_->filePath(), first);
        dialogs_.saveAnswer = SaveAnswer::Discard;
        QVERIFY(form_->openFile(second));
        QCOMPARE(text("H"), QStringLiteral("6000"));
        QCOMPARE(readPool(first).fields.H, "5000");
    }

    // The newest first, each once, eight at most; kept for the next window; each opens its file.
    void recentFilesOfferTheLastEight() {
        QStringList files;
        for (int i = 1; i <= 10; ++i) {
            files << path(QStringLiteral("pool%1.varkel").arg(i));
            writePool(files.last(), {{"H", QString::number(1000 * i)}});
        }
        QCOMPARE(recentShown(), QStringList{"（无）"});
        QVERIFY(!recentActions()[0]->isEnabled());
        for (const QString& file : files)
            QVERIFY(form_->openFile(file));
        QVERIFY(form_->openFile(files[5])); // again: to the top, not twice
        const QStringList expected = {files[5], files[9], files[8], files[7],
                                      files[6], files[4], files[3], files[2]};
        QCOMPARE(recentFiles(), expected);

        form_ = std::make_unique<InputWindow>(dialogs_);
        const QList<QAction*> offered = recentActions();
        QCOMPARE(offered.size(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(offered[i]->data().toString(), expected[i]);
            QCOMPARE(offered[i]->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(expected[i]));
        }
        offered[3]->trigger();
        QCOMPARE(form_->filePath(), files[7]);
        QCOMPARE(text("H"), QStringLiteral("8000"));
        QCOMPARE(recentFiles().constFirst(), files[7]);
    }

    // A file gone since it was opened is dropped from the list, with a note.
    void missingRecentFileIsDroppedWithANote() {
        const QString kept = path("kept.varkel");
        const QString gone = path("gone.varkel");
        writePool(kept, {});
        writePool(gone, {{"H", "7000"}});
        QVERIFY(form_->openFile(gone));
        QVERIFY(form_->openFile(kept));
        QVERIFY(QFile::remove(gone));
        field("B")->setEditText("4000");
        QAction* entry = recentActions()[1];
        QCOMPARE(entry->data().toString(), gone);
        entry->trigger();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY2(dialogs_.warnings[0].contains(gone) && dialogs_.warnings[0].contains("已不存在"),
                 qPrintable(dialogs_.warnings[0]));
        QCOMPARE(recentFiles(), QStringList{kept});
        QCOMPARE(recentActions().size(), 1);
        QCOMPARE(text("B"), QStringLiteral("4000"));
        QCOMPARE(form_->filePath(), kept);
    }

    // A path with "&" is shown as it is, not as a shortcut letter.
    void recentFileNamesShowAnAmpersand() {
        const QString file = path("A&B.varkel");
        writePool(file, {});
        QVERIFY(form_->openFile(file));
        QCOMPARE(recentActions()[0]->text(), "&1 " + QString(file).replace("&", "&&"));
    }

    void droppedFileOpens_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the window") << "Form1";
        QTest::newRow("on a field") << "H0";
        QTest::newRow("on a locked field") << "n1";
    }

    void droppedFileOpens() {
        QFETCH(QString, target);
        const QString file = path("dropped.VARKEL");
        writePool(file, {{"H0", "3300"}});
        showForm();
        QTest::mouseClick(child<QRadioButton>(form_.get(), "Option2"), Qt::LeftButton);
        QWidget* on = target == "Form1" ? static_cast<QWidget*>(form_.get())
                                        : field(target.toLatin1())->lineEdit();
        const std::unique_ptr<QMimeData> data(urls({file}));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &drop);
        QVERIFY(drop.isAccepted());
        QCoreApplication::sendPostedEvents(); // the queued open
        QCOMPARE(form_->filePath(), file);
        QCOMPARE(text("H0"), QStringLiteral("3300"));
        QVERIFY(dialogs_.warnings.isEmpty());
    }

    void otherDropsAreRefused_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("another kind of file") << QStringList{"book.rtf"};
        QTest::newRow("two input files") << QStringList{"a.varkel", "b.varkel"};
    }

    void otherDropsAreRefused() {
        QFETCH(QStringList, names);
        QStringList files;
        for (const QString& name : names) {
            files << path(name);
            writePool(files.last(), {{"H0", "3300"}});
        }
        const std::unique_ptr<QMimeData> data(urls(files));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &drop);
        // An accepted drop opens its file from a queued call: deliver whatever was queued.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(form_->filePath(), QString());
        QCOMPARE(text("H0"), QStringLiteral("2400"));
    }

    // `varkel FILE` opens the file; a file that cannot be read leaves the defaults.
    void fileNamedAtStartOpens() {
        const QString file = path("start.varkel");
        writePool(file, {{"B", "9000"}});
        form_->openAtStart(std::nullopt);
        QCOMPARE(form_->filePath(), QString());
        form_->openAtStart(file);
        QCOMPARE(form_->filePath(), file);
        QCOMPARE(text("B"), QStringLiteral("9000"));

        form_ = std::make_unique<InputWindow>(dialogs_);
        form_->openAtStart(path("missing.varkel"));
        QCOMPARE(dialogs_.warnings.size(), 1);
        QCOMPARE(form_->filePath(), QString());
        QCOMPARE(text("B"), QStringLiteral("3000"));
        QCOMPARE(form_->windowTitle(), caption);
    }

    // A pool opened from its file gives the same book as typed: every golden case, byte for
    // byte but for the time of the run. A file without a design object writes no section 六,
    // whatever the dialog last accepted.
    void bookFromAFileIsTheGoldenBook() {
        varkel::io::DesignChoice kept;
        kept.sectionSix = true;
        kept.settings.cover = "50";
        storeDesignChoice(kept);
        const QStringList cases = goldenCases();
        QVERIFY(cases.size() >= 20);
        int withSection = 0;
        for (const QString& name : cases) {
            const std::optional<GoldenCase> pool = goldenCase(name);
            QVERIFY2(pool, qPrintable(name));
            varkel::io::InputSet set;
            set.fields = pool->fields;
            // A file with a design object for the cases with section 六, fields only otherwise.
            if (pool->options.sectionSix)
                set.design = varkel::io::DesignChoice{true, pool->options.settings, {}};
            withSection += set.design.has_value();
            const QString file = path(name + ".varkel");
            QVERIFY(varkel::io::writeInputFile(QFile::encodeName(file).toStdString(), set).ok());
            form_ = std::make_unique<InputWindow>(dialogs_);
            QVERIFY(form_->openFile(file));
            QCOMPARE(form_->design().sectionSix, set.design.has_value());
            form_->calculate();
            QVERIFY2(dialogs_.warnings.isEmpty(), qPrintable(name));
            const QString book = golden(QString(name).replace(".args", ".tmp"));
            QVERIFY2(reportWithGoldenDate() == fileBytes(book), qPrintable(name));
            if (auto* results = shownWindow<ResultsWindow>()) results->hide();
        }
        QVERIFY(withSection >= 3);
    }
};

QTEST_MAIN(InputFilesTest)
#include "input_files_test.moc"
