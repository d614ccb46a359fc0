// The input window's 打开 and 保存 of files whose bytes a JSON parser reads wrongly: a NUL byte
// (taken for the end of the text), UTF-16 and UTF-32, and numbers it would write its own way.
// The window reads through the same reader as the command line, so each is refused, and a
// refused file never becomes the window's file that a 保存 would overwrite.
#include "app/fake_dialogs.h"
#include "app/input_window.h"
#include "app/window_setup.h"
#include "io/input_file.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace varkel::app;
using namespace varkel::app::testing;

namespace {

QByteArray utf16(const QString& text, bool bigEndian, bool mark) {
    QByteArray bytes;
    if (mark) bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

const QByteArray poolJson = R"({"format": "varkel-pool", "version": 1, "fields": {"H": "9999"}})";

} // namespace

class InputFileBytesTest : public QObject {
    Q_OBJECT

    WindowSetup setup_;
    QTemporaryDir dir_;
    FakeDialogs dialogs_;
    std::unique_ptr<InputWindow> form_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString text(const char* name) const {
        return child<QComboBox>(form_.get(), name)->currentText();
    }
    QAction* action(const char* name) const { return child<QAction>(form_.get(), name); }
    void openThroughTheMenu(const QString& file) {
        dialogs_.openPath = file;
        action("openAction")->trigger();
    }

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void init() {
        dialogs_ = FakeDialogs();
        form_ = std::make_unique<InputWindow>(dialogs_);
    }
    void cleanup() { form_.reset(); }

    void refusedAndNeverOverwritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("NUL inside")
            << QByteArray(R"({"format":"varkel-pool","version":1})") + QByteArray(1, '\0') +
                   QByteArray(R"(,"fields":{"H":"9999"},"keepme":"important"})")
            << "第 1 行第 37 个字符：含有空字符";
        QTest::newRow("NUL and garbage after the JSON")
            << poolJson + QByteArray(1, '\0') + "garbage"
            << "第 1 行第 65 个字符：含有空字符";
        QTest::newRow("UTF-16, little-endian, with a mark")
            << utf16(QString::fromLatin1(poolJson), false, true)
            << "文件的编码是 UTF-16（小端）：请把文件另存为 UTF-8";
        QTest::newRow("UTF-16, big-endian, without a mark")
            << utf16(QString::fromLatin1(poolJson), true, false) << "文件的编码是 UTF-16（大端）";
        QTest::newRow("UTF-32, little-endian, with a mark")
            << QByteArray("\xFF\xFE\0\0{\0\0\0}\0\0\0", 12) << "文件的编码是 UTF-32（小端）";
    }

    // The warning names the file and says why; the fields, the title and the open file stay,
    // and 保存 writes the open file, not the refused one.
    void refusedAndNeverOverwritten() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString good = path("good.varkel");
        const QString bad = path("bad.varkel");
        QVERIFY(varkel::io::writeInputFile(QFile::encodeName(good).toStdString(), {}).ok());
        writeBytes(bad, bytes);
        openThroughTheMenu(good);
        QCOMPARE(form_->filePath(), good);
        const QString title = form_->windowTitle();

        openThroughTheMenu(bad);
        QCOMPARE(dialogs_.warnings.size(), 1);
        const QString warning = dialogs_.warnings[0];
        QVERIFY2(warning.contains("无法打开输入文件“" + bad + "”：" + reason), qPrintable(warning));
        QCOMPARE(text("H"), QStringLiteral("3000"));
        QCOMPARE(form_->windowTitle(), title);
        QCOMPARE(form_->filePath(), good);

        action("saveAction")->trigger();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QCOMPARE(fileBytes(bad), bytes);
    }

    // A number in a member this version does not know comes back as it was written.
    void numbersOfOtherMembersSurviveASave() {
        const QString file = path("numbers.varkel");
        writeBytes(file, R"({"format": "varkel-pool", "version": 1, "fields": {"H": "4000"},
                             "later": [-0, 2.50, 1E5, -0.0]})");
        openThroughTheMenu(file);
        QCOMPARE(form_->filePath(), file);
        QCOMPARE(text("H"), QStringLiteral("4000"));
        action("saveAction")->trigger();
        QVERIFY2(dialogs_.warnings.isEmpty(), qPrintable(dialogs_.warnings.join('\n')));
        const QByteArray saved = fileBytes(file);
        QVERIFY2(saved.contains("\"later\": [\n    -0,\n    2.50,\n    1E5,\n    -0.0\n  ]\n}\n"),
                 saved.constData());
    }
};

QTEST_MAIN(InputFileBytesTest)
#include "input_file_bytes_test.moc"
