// The description window: its notes, its faces, and both ways of leaving it.
#include "app/description_window.h"
#include "app/window_setup.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace varkel::app;
using namespace varkel::app::testing;

class DescriptionWindowTest : public QObject {
    Q_OBJECT

    WindowSetup setup_;

  private slots:
    void fixedWindowWithoutMaximiseOrMinimise() {
        DescriptionWindow form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Varkel程序说明"));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    void notes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        const QString kai = QStringLiteral("AR PL UKai CN");
        QTest::newRow("Label7") << "Label7" << QStringLiteral("Varkel程序V2.1版") << kai << 9.0;
        QTest::newRow("Label9") << "Label9"
                                << QStringLiteral("一.水池长宽高均为净（内壁到内壁）尺寸；") << kai
                                << 10.5;
        QTest::newRow("Label2") << "Label2"
                                << QStringLiteral(
                                       "三.用于矩形水池抗浮验算和荷载计算、池壁内力计算；") +
                                       u'\n'
                                << kai << 10.5;
        QTest::newRow("Label3") << "Label3"
                                << QStringLiteral("四.希望能对你有所帮助，但请酌情使用计算结果；")
                                << kai << 10.5;
        QTest::newRow("Label4") << "Label4"
                                << QStringLiteral("五.欢迎大家提出宝贵意见，我将尽力使其不断完善；")
                                << kai << 10.5;
    }

    void notes() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(qreal, points);
        DescriptionWindow form;
        auto* label = child<QLabel>(&form, name.toLatin1());
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(QFontInfo(label->font()).family(), family);
        QCOMPARE(label->font().pointSizeF(), points);
    }

    void mailLineAndButtonFaces() {
        DescriptionWindow form;
        const QFont mail = child<QLabel>(&form, "Label5")->font();
        QVERIFY(mail.underline());
        QCOMPARE(QFontInfo(mail).family(), QStringLiteral("WenQuanYi Zen Hei"));
        auto* ok = child<QPushButton>(&form, "Command1");
        QCOMPARE(ok->text(), QStringLiteral("确    定"));
        QCOMPARE(QFontInfo(ok->font()).family(), QStringLiteral("AR PL UMing CN"));
        QCOMPARE(ok->font().pointSizeF(), 9.0);
    }

    void leaving_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("confirm button") << false;
        QTest::newRow("window frame") << true;
    }

    // Either way the window hides and the input window is told to show again.
    void leaving() {
        QFETCH(bool, byFrame);
        DescriptionWindow form;
        form.show();
        testing::waitForExposed(&form);
        QSignalSpy confirmed(&form, &DescriptionWindow::confirmed);
        if (byFrame)
            form.close();
        else
            QTest::mouseClick(child<QPushButton>(&form, "Command1"), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(DescriptionWindowTest)
#include "description_window_test.moc"
