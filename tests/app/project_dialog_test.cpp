// 文件 › 工程信息…: the project texts a book is handed in with, refused where they could not
// stand in the book, kept with the input and handed to the results window.
#include "app/fake_dialogs.h"
#include "app/input_window.h"
#include "app/project_dialog.h"
#include "app/results_window.h"
#include "app/window_setup.h"
#include "io/reportfile.h"
#include "io/rtf.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>

#include <memory>

using namespace varkel::app;
using namespace varkel::app::testing;

namespace {

QLineEdit* edit(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

varkel::io::ProjectTexts someProject() {
    varkel::io::ProjectTexts texts;
    texts.project = "某市第二水厂";
    texts.item = "清水池";
    texts.designer = "张三";
    texts.checker = "李四";
    texts.approver = "王五";
    return texts;
}

} // namespace

class ProjectDialogTest : public QObject {
    Q_OBJECT

    WindowSetup setup_;
    FakeDialogs dialogs_;

  private slots:
    void init() { dialogs_ = FakeDialogs(); }

    // The five texts under their labels, in order, as given; what is typed comes back.
    void showsAndGivesBackTheTexts() {
        ProjectDialog dialog(dialogs_, someProject());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("工程信息"));
        const char* names[] = {"project", "item", "designer", "checker", "approver"};
        const QStringList labels = {"工程名称：", "子项名称：", "计算：", "校对：", "审核："};
        for (int i = 0; i < 5; ++i) {
            QLineEdit* e = edit(&dialog, names[i]);
            QVERIFY2(e, names[i]);
            auto* label =
                qobject_cast<QLabel*>(static_cast<QWidget*>(dialog.findChildren<QLabel*>().at(i)));
            QCOMPARE(label->text(), labels[i]);
        }
        QCOMPARE(edit(&dialog, "item")->text(), QStringLiteral("清水池"));
        QCOMPARE(dialog.texts(), someProject());
        edit(&dialog, "checker")->setText(QString());
        varkel::io::ProjectTexts expected = someProject();
        expected.checker.clear();
        QCOMPARE(dialog.texts(), expected);
    }

    // OK refuses a text the book could not carry, naming it, with the focus on it.
    void refusesWhatTheBookCannotCarry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("a line break") << "project"
                                      << "第一行\n第二行";
        QTest::newRow("a tab") << "designer"
                               << "张\t三";
        QTest::newRow("too long") << "item" << QString(61, QChar(u'池'));
        QTest::newRow("not in GBK") << "approver"
                                    << "王五😀";
    }

    void refusesWhatTheBookCannotCarry() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        ProjectDialog dialog(dialogs_, {});
        dialog.show();
        testing::waitForActive(&dialog);
        QLineEdit* e = edit(&dialog, name.toLatin1().constData());
        e->setText(text);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY2(dialogs_.warnings[0].startsWith(QStringLiteral("输入错误|")),
                 qPrintable(dialogs_.warnings[0]));
        QVERIFY2(dialogs_.warnings[0].contains("(" + name + ")"), qPrintable(dialogs_.warnings[0]));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QApplication::focusWidget(), e);
    }

    // Accepted, the texts are the window's, a change marks the title of an open file, the
    // results window's Save carries them and 保存 keeps them in the file; cancelled, nothing
    // changes.
    void keptWithTheInputAndHandedToTheBook() {
        InputWindow form(dialogs_);
        form.show();
        testing::waitForActive(&form);
        whenModalShown<ProjectDialog>([](ProjectDialog* dialog) {
            edit(dialog, "project")->setText(QStringLiteral("某市第二水厂"));
            dialog->reject();
        });
        form.findChild<QAction*>("projectAction")->trigger();
        QCOMPARE(form.project(), varkel::io::ProjectTexts{});

        QTemporaryDir dir;
        const QString file = dir.filePath("池.varkel");
        dialogs_.savePath = file;
        QVERIFY(form.saveAs());
        QVERIFY(!form.windowTitle().endsWith(u'*'));
        whenModalShown<ProjectDialog>([](ProjectDialog* dialog) {
            for (const varkel::io::ProjectText& t : varkel::io::projectTexts())
                edit(dialog, std::string(t.name).c_str())
                    ->setText(QString::fromStdString(someProject().*t.member));
            dialog->accept();
        });
        form.findChild<QAction*>("projectAction")->trigger();
        QCOMPARE(form.project(), someProject());
        QVERIFY(form.windowTitle().endsWith(u'*'));

        form.calculate();
        auto* results = shownWindow<ResultsWindow>();
        QVERIFY(results);
        const QString book = dir.filePath("book.rtf");
        dialogs_.savePath = book;
        results->findChild<QPushButton*>("Command1")->click();
        QCOMPARE(dialogs_.warnings, QStringList());
        // The run's time, as its report file has it.
        QFile report(QFile::decodeName(varkel::io::reportFilePath()->c_str()));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QStringDecoder gbk("GBK");
        const QString reportText = gbk.decode(report.readAll());
        const QRegularExpressionMatch date =
            QRegularExpression(QStringLiteral("【计算结束时间：(.*)】")).match(reportText);
        QVERIFY(date.hasMatch());
        const varkel::RunResult run =
            varkel::runCalculation(varkel::Fields{}, date.captured(1).toStdString());
        QVERIFY(run);
        QFile saved(book);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(),
                 QByteArray::fromStdString(varkel::io::bookRtf(*run, someProject())));

        // 保存 keeps them in the input file, and opening it gives them back.
        results->hide();
        QVERIFY(form.save());
        QVERIFY(!form.windowTitle().endsWith(u'*'));
        InputWindow next(dialogs_);
        QVERIFY(next.openFile(file));
        QCOMPARE(next.project(), someProject());
        QVERIFY(!next.isModified());
    }
};

QTEST_MAIN(ProjectDialogTest)
#include "project_dialog_test.moc"
