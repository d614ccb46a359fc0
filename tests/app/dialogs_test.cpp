// The platform's dialogs as the program shows them: in Chinese whatever the system's locale (this
// test runs under C.UTF-8), the first save dialog without a list of types, and the printer
// dialog with the page range the program prints.
#include "app/dialogs.h"
#include "app/results_window.h"
#include "app/translations.h"
#include "app/window_setup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

using namespace varkel::app;

Q_DECLARE_METATYPE(varkel::app::SaveAnswer)

namespace {

// Runs check on the modal dialog of type D once it is shown, then closes it with close.
template <typename D> void whenShown(std::function<void(D*)> check, std::function<void(D*)> close) {
    QTimer::singleShot(0, [check, close] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL("no dialog of the expected type is shown");
            return;
        }
        check(dialog);
        close(dialog);
    });
}

QString withoutMnemonic(QString text) {
    static const QRegularExpression mnemonic(u"\\(&.\\)|&"_qs);
    return text.remove(mnemonic);
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

    QtDialogs dialogs_;

  private slots:
    void initTestCase() {
        QCOMPARE(QLocale::system().language(), QLocale::C);
        QVERIFY(installChineseQtTexts());
    }

    void messageBoxesSayOkInChinese_data() {
        QTest::addColumn<bool>("warning");
        QTest::newRow("warning") << true;
        QTest::newRow("message") << false;
    }

    void messageBoxesSayOkInChinese() {
        QFETCH(bool, warning);
        QString button;
        whenShown<QMessageBox>(
            [&](QMessageBox* box) { button = box->button(QMessageBox::Ok)->text(); },
            [](QMessageBox* box) { box->accept(); });
        if (warning)
            dialogs_.warning(nullptr, u"Varkel"_qs, u"程序正在运行"_qs);
        else
            dialogs_.message(nullptr, u"Varkel"_qs, u"计算书已经保存到 x"_qs);
        QCOMPARE(button, u"确定"_qs);
    }

    // The first save shows no list of types; the later ones show the list given, and the dialog
    // saves in Chinese.
    void saveDialogSpeaksChineseAndShowsTheTypesGiven() {
        struct Seen {
            QString accept;
            QString cancel;
            bool typesShown = true;
            QStringList types;
        };
        const auto look = [](Seen& seen) {
            return [&seen](QFileDialog* dialog) {
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(buttons);
                seen.accept = withoutMnemonic(buttons->button(QDialogButtonBox::Save)->text());
                seen.cancel = withoutMnemonic(buttons->button(QDialogButtonBox::Cancel)->text());
                auto* types = dialog->findChild<QComboBox*>(u"fileTypeCombo"_qs);
                QVERIFY(types);
                seen.typesShown = types->isVisible();
                for (int i = 0; i < types->count(); ++i)
                    seen.types << types->itemText(i);
            };
        };
        const auto cancel = [](QFileDialog* dialog) { dialog->reject(); };

        Seen first;
        whenShown<QFileDialog>(look(first), cancel);
        QCOMPARE(dialogs_.saveFileName(nullptr, {}), std::nullopt);
        QCOMPARE(first.accept, u"保存"_qs);
        QCOMPARE(first.cancel, u"取消"_qs);
        QVERIFY(!first.typesShown);

        Seen second;
        whenShown<QFileDialog>(look(second), cancel);
        QCOMPARE(
            dialogs_.saveFileName(nullptr, {.filter = u"All Files (*.*);;rtf Files(*.rtf)"_qs}),
            std::nullopt);
        QVERIFY(second.typesShown);
        QCOMPARE(second.types, (QStringList{u"All Files (*.*)"_qs, u"rtf Files(*.rtf)"_qs}));
    }

    // The list of files says folder, size, type and date in Chinese, on a machine set to no
    // language: Qt's model would write "Folder", "12 bytes" and "31 Dec 2026".
    void fileListSpeaksChinese() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(u"子目录"_qs));
        QFile file(dir.filePath(u"a.rtf"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("twelve bytes");
        file.close();
        QStringList rows;
        QStringList headers;
        whenShown<QFileDialog>(
            [&](QFileDialog* dialog) {
                dialog->setViewMode(QFileDialog::Detail);
                auto* list = dialog->findChild<QTreeView*>(u"treeView"_qs);
                QVERIFY(list);
                testing::waitUntil([&] { return list->model()->rowCount(list->rootIndex()) == 2; });
                for (int row = 0; row < 2; ++row) {
                    QStringList cells;
                    for (int column = 0; column < 4; ++column)
                        cells << list->model()
                                     ->index(row, column, list->rootIndex())
                                     .data()
                                     .toString();
                    rows << cells.join(u'|');
                }
                for (int column = 0; column < 4; ++column)
                    headers << list->model()->headerData(column, Qt::Horizontal).toString();
            },
            [](QFileDialog* dialog) { dialog->reject(); });
        dialogs_.saveFileName(nullptr, {.start = dir.filePath(u"a.rtf"_qs)});
        rows.sort();
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[0].startsWith(u"a.rtf|12 字节|RTF 文档|"_qs), qPrintable(rows[0]));
        QVERIFY2(rows[1].startsWith(u"子目录||文件夹|"_qs), qPrintable(rows[1]));
        static const QRegularExpression latin(u"[A-Za-z]"_qs);
        for (const QString& row : rows)
            QVERIFY2(!row.section(u'|', 3).contains(latin), qPrintable(row));
        for (const QString& header : headers)
            QVERIFY2(!header.contains(latin), qPrintable(headers.join(u',')));
    }

    void saveDialogGivesTheChosenPath() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"计算书.rtf"_qs);
        whenShown<QFileDialog>(
            [&](QFileDialog* dialog) { dialog->selectFile(path); },
            [](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); });
        QCOMPARE(dialogs_.saveFileName(nullptr, {}), std::optional<QString>(path));
    }

    // A name typed without a suffix gets the input files' one; the open dialog gives an existing
    // file; each kind of file starts from the one chosen last for it.
    void inputFileDialogs() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const FileChoice input{u"Varkel 输入文件 (*.varkel)"_qs, u"varkel"_qs};
        const auto accept = [](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); };
        whenShown<QFileDialog>(
            [&](QFileDialog* dialog) { dialog->selectFile(dir.filePath(u"池"_qs)); }, accept);
        QCOMPARE(dialogs_.saveFileName(nullptr, input),
                 std::optional<QString>(dir.filePath(u"池.varkel"_qs)));

        const QString book = dir.filePath(u"计算书.rtf"_qs);
        whenShown<QFileDialog>([&](QFileDialog* dialog) { dialog->selectFile(book); }, accept);
        QCOMPARE(dialogs_.saveFileName(nullptr, {}), std::optional<QString>(book));

        QFile existing(dir.filePath(u"池.varkel"_qs));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        bool opening = false;
        QStringList startsAt;
        whenShown<QFileDialog>(
            [&](QFileDialog* dialog) {
                opening = dialog->acceptMode() == QFileDialog::AcceptOpen &&
                          dialog->fileMode() == QFileDialog::ExistingFile;
                startsAt = dialog->selectedFiles();
            },
            accept);
        QCOMPARE(dialogs_.openFileName(nullptr, input),
                 std::optional<QString>(existing.fileName()));
        QVERIFY(opening);
        QCOMPARE(startsAt, QStringList{existing.fileName()});
    }

    // The book's save dialog adds ".rtf" to a name typed without a suffix, and keeps another
    // suffix as typed.
    void bookNameGetsItsSuffix_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << u"计算书"_qs << u"计算书.rtf"_qs;
        QTest::newRow("rtf") << u"计算书.rtf"_qs << u"计算书.rtf"_qs;
        QTest::newRow("another suffix") << u"计算书.txt"_qs << u"计算书.txt"_qs;
    }

    void bookNameGetsItsSuffix() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        whenShown<QFileDialog>(
            [&](QFileDialog* dialog) { dialog->selectFile(dir.filePath(typed)); },
            [](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); });
        QCOMPARE(dialogs_.saveFileName(nullptr, {bookFileFilter(), u"rtf"_qs}),
                 std::optional<QString>(dir.filePath(saved)));
    }

    void saveQuestion_data() {
        QTest::addColumn<QString>("press"); // a button's text, or Esc
        QTest::addColumn<SaveAnswer>("answer");
        QTest::newRow("保存") << u"保存"_qs << SaveAnswer::Save;
        QTest::newRow("不保存") << u"不保存"_qs << SaveAnswer::Discard;
        QTest::newRow("取消") << u"取消"_qs << SaveAnswer::Cancel;
        QTest::newRow("Esc") << u"Esc"_qs << SaveAnswer::Cancel;
    }

    // Three buttons in Chinese, 保存 the default; Esc cancels.
    void saveQuestion() {
        QFETCH(QString, press);
        QFETCH(SaveAnswer, answer);
        QStringList buttons;
        QString defaultButton;
        whenShown<QMessageBox>(
            [&](QMessageBox* box) {
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                defaultButton = box->defaultButton()->text();
            },
            [press](QMessageBox* box) {
                if (press == u"Esc"_qs) return QTest::keyClick(box, Qt::Key_Escape);
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == press) b->click();
            });
        QCOMPARE(dialogs_.askToSave(nullptr, u"Varkel"_qs, u"输入已经改动"_qs), answer);
        buttons.sort();
        QStringList expected{u"保存"_qs, u"不保存"_qs, u"取消"_qs};
        expected.sort();
        QCOMPARE(buttons, expected);
        QCOMPARE(defaultButton, u"保存"_qs);
    }

    // The printer dialog offers all pages and a range of them, with the selection chosen when
    // there is one; its buttons speak Chinese.
    void printerDialogOffersThePageRange_data() {
        QTest::addColumn<bool>("selection");
        QTest::newRow("nothing selected") << false;
        QTest::newRow("a selection") << true;
    }

    void printerDialogOffersThePageRange() {
        QFETCH(bool, selection);
        QPrinter printer(QPrinter::HighResolution);
        bool range = false;
        bool selectionOffered = !selection;
        bool selectionChosen = !selection;
        QString cancel;
        whenShown<QPrintDialog>(
            [&](QPrintDialog* dialog) {
                range = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
                selectionOffered = dialog->testOption(QAbstractPrintDialog::PrintSelection);
                selectionChosen = dialog->printRange() == QAbstractPrintDialog::Selection;
                if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                    cancel = withoutMnemonic(buttons->button(QDialogButtonBox::Cancel)->text());
            },
            [](QPrintDialog* dialog) { dialog->reject(); });
        QVERIFY(!dialogs_.choosePrinter(nullptr, printer, selection));
        QVERIFY(range);
        QCOMPARE(selectionOffered, selection);
        QCOMPARE(selectionChosen, selection);
        QCOMPARE(cancel, u"取消"_qs);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
