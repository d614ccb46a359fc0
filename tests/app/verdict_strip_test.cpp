// The verdict strip under the input window's buttons: the verdicts of the book the fields would
// give, checked against the golden books themselves; the refusals; when the run comes; and that
// it writes nothing and changes no field.
#include "app/fake_dialogs.h"
#include "app/golden_books.h"
#include "app/input_window.h"
#include "app/reinforcement_dialog.h"
#include "app/window_setup.h"
#include "calc/fields.h"
#include "io/reportfile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QtTest>

#include <memory>

using namespace varkel::app;
using namespace varkel::app::testing;

namespace {

// A golden book's lines, decoded independently of the program.
QStringList bookLines(const QString& argsName) {
    QStringDecoder gbk("GBK");
    QString text = gbk.decode(fileBytes(golden(QString(argsName).replace(".args", ".tmp"))));
    return text.split(QStringLiteral("\r\n"));
}

// The lines from the first that contains from up to the one before the first that contains to.
QStringList between(const QStringList& lines, const QString& from, const QString& to) {
    QStringList out;
    bool in = false;
    for (const QString& line : lines) {
        if (!in && line.contains(from))
            in = true;
        else if (in && !to.isEmpty() && line.contains(to))
            break;
        if (in) out << line;
    }
    return out;
}

QString firstMatch(const QStringList& lines, const QString& pattern) {
    const QRegularExpression re(pattern);
    for (const QString& line : lines)
        if (const QRegularExpressionMatch m = re.match(line); m.hasMatch()) return m.captured(1);
    return QStringLiteral("<none>");
}

bool isGreen(const QLabel* label) {
    return label->palette().color(QPalette::WindowText) == QColor(0, 128, 0);
}

bool isRed(const QLabel* label) {
    return label->palette().color(QPalette::WindowText) == QColor(192, 0, 0);
}

} // namespace

class VerdictStripTest : public QObject {
    Q_OBJECT

    WindowSetup setup_;
    FakeDialogs dialogs_;
    std::unique_ptr<InputWindow> form_;

    QComboBox* field(std::string_view name) const {
        return child<QComboBox>(form_.get(), std::string(name).c_str());
    }
    QLabel* strip(const char* name) const { return child<QLabel>(form_.get(), name); }
    QWidget* outline() const { return child<QWidget>(form_.get(), "refusedFieldOutline"); }

    // The fields as given, then the strip's run.
    void type(const varkel::Fields& fields) {
        for (const varkel::FieldInfo& info : varkel::fieldTable())
            field(info.name)->setEditText(QString::fromStdString(fields.*info.text));
        QCoreApplication::sendPostedEvents();
    }

  private slots:
    void init() {
        dialogs_ = FakeDialogs();
        QFile::remove(QFile::decodeName(varkel::io::reportFilePath()->c_str()));
        storeDesignChoice({});
        form_ = std::make_unique<InputWindow>(dialogs_);
        form_->show();
        // The strip shows itself with its first verdicts, once the window has been painted.
        waitUntil([&] { return child<QWidget>(form_.get(), "verdictStrip")->isVisible(); });
        QCoreApplication::sendPostedEvents();
    }
    void cleanup() { form_.reset(); }

    // For every golden case, each verdict the strip shows is the one its book prints, with the
    // book's figures.
    void verdictsAreTheBooks() {
        const QStringList cases = goldenCases();
        QVERIFY(cases.size() >= 20);
        for (const QString& name : cases) {
            const std::optional<GoldenCase> pool = goldenCase(name);
            QVERIFY2(pool, qPrintable(name));
            varkel::io::DesignChoice choice;
            choice.sectionSix = pool->options.sectionSix;
            choice.settings = pool->options.settings;
            storeDesignChoice(choice);
            form_ = std::make_unique<InputWindow>(dialogs_);
            form_->show(); // the first verdicts come once it is on the screen
            type(pool->fields);
            waitUntil([&] { return !strip("bearingVerdict")->text().isEmpty(); });
            const QStringList book = bookLines(name);
            const QString at = name + QStringLiteral(": ");

            const QString bearing = strip("bearingVerdict")->text();
            const QStringList one = between(book, QStringLiteral("一.地基承载力验算"),
                                            QStringLiteral("二.水池整体抗浮验算"));
            const bool bearingHolds =
                one.join(u'\n').contains(QStringLiteral("地基承载力满足要求"));
            QVERIFY2(bearing.startsWith(bearingHolds ? QStringLiteral("地基承载力 满足")
                                                     : QStringLiteral("地基承载力 不满足")),
                     qPrintable(at + bearing));
            QVERIFY2(bearing.contains(QStringLiteral("R0 = ") +
                                      firstMatch(one, QStringLiteral("R0 =\\s*(-?\\d+) \\(KN"))),
                     qPrintable(at + bearing));
            QCOMPARE(isGreen(strip("bearingVerdict")), bearingHolds);

            const QString overall = strip("overallFloatingVerdict")->text();
            const QString two = between(book, QStringLiteral("二.水池整体抗浮验算"),
                                        QStringLiteral("三.水池局部抗浮验算"))
                                    .join(u'\n');
            if (two.contains(QStringLiteral("不需验算"))) {
                QCOMPARE(overall, QStringLiteral("整体抗浮 不需验算"));
            } else {
                const bool holds = two.contains(QStringLiteral("整体抗浮验算满足要求"));
                QVERIFY2(overall.startsWith(holds ? QStringLiteral("整体抗浮 满足")
                                                  : QStringLiteral("整体抗浮 不满足")),
                         qPrintable(at + overall));
                const QString Fk =
                    firstMatch(two.split(u'\n'), QStringLiteral("Fk=\\s*(-?\\d+) \\(KN\\) [<>]"));
                QVERIFY2(overall.contains(QStringLiteral("Fk = ") + Fk), qPrintable(at + overall));
            }

            const QString local = strip("localFloatingVerdict")->text();
            const QString three = between(book, QStringLiteral("三.水池局部抗浮验算"),
                                          QStringLiteral("四.荷 载 计 算"))
                                      .join(u'\n');
            if (three.contains(QStringLiteral("池内无支柱")))
                QCOMPARE(local, QStringLiteral("局部抗浮 不需验算（无支柱）"));
            else if (three.contains(QStringLiteral("不需验算")))
                QCOMPARE(local, QStringLiteral("局部抗浮 不需验算"));
            else if (three.contains(QStringLiteral("满足要求")))
                QVERIFY2(local.startsWith(QStringLiteral("局部抗浮 满足")), qPrintable(at + local));
            else if (three.contains(QStringLiteral("不足")))
                QVERIFY2(local.startsWith(QStringLiteral("局部抗浮 不满足")),
                         qPrintable(at + local));

            // Each wall's moment stands in that wall's block with the value shown.
            const QStringList five = between(book, QStringLiteral("五.内 力 计 算"), {});
            const QStringList walls[] = {
                between(five, QStringLiteral("(H边)"), QStringLiteral("(B边)")),
                between(five, QStringLiteral("(B边)"), QStringLiteral("六."))};
            const char* labels[] = {"wallHMoment", "wallBMoment"};
            for (int w = 0; w < 2; ++w) {
                const QString shown = strip(labels[w])->text();
                const QRegularExpressionMatch m =
                    QRegularExpression(QStringLiteral("最大弯矩 (\\S+) = (\\S+) kN·m"))
                        .match(shown);
                if (!m.hasMatch()) {
                    // A B wall referred to the H wall (its sentence may stand without a head
                    // of its own), or a wall whose block prints no moment.
                    const QString text =
                        (shown.endsWith(QStringLiteral("同H边")) ? five : walls[w]).join(u'\n');
                    QVERIFY2(shown.endsWith(QStringLiteral("同H边"))
                                 ? text.contains(QStringLiteral("同H边")) ||
                                       text.contains(QStringLiteral("参见H边"))
                                 : !text.contains(QStringLiteral("(KN-m)")),
                             qPrintable(at + shown));
                    continue;
                }
                const QString symbol = m.captured(1), value = m.captured(2);
                // On the symbol's line or one of the few that carry its formula on.
                const QRegularExpression printed(QStringLiteral("=\\s*") +
                                                 QRegularExpression::escape(value) +
                                                 QStringLiteral("\\s*\\(KN-m\\)"));
                bool found = false;
                for (qsizetype i = 0; i < walls[w].size(); ++i)
                    if (walls[w][i].contains(symbol))
                        for (qsizetype j = i; j < std::min(i + 4, walls[w].size()); ++j)
                            found = found || walls[w][j].contains(printed);
                QVERIFY2(found, qPrintable(at + shown));
            }

            // Section 六: its worst verdict is one the book prints, and 满足 only when no
            // direction fails.
            const QString six = strip("sectionSixVerdict")->text();
            const QString bookSix = between(book, QStringLiteral("六."), {}).join(u'\n');
            if (!pool->options.sectionSix) {
                QCOMPARE(six, QString());
            } else if (six.startsWith(QStringLiteral("配筋及裂缝 满足"))) {
                QVERIFY2(!bookSix.contains(QStringLiteral("不满足")) &&
                             !bookSix.contains(QStringLiteral("壁厚不足")),
                         qPrintable(at + six));
                QVERIFY(isGreen(strip("sectionSixVerdict")));
            } else {
                QVERIFY2(six.startsWith(QStringLiteral("配筋及裂缝 不满足")), qPrintable(at + six));
                QVERIFY2(bookSix.contains(six.endsWith(QStringLiteral("壁厚不足"))
                                              ? QStringLiteral("壁厚不足")
                                              : QStringLiteral("不满足")),
                         qPrintable(at + six));
                QVERIFY(isRed(strip("sectionSixVerdict")));
            }
            if (pool->options.sectionSix) {
                // Where it stands: the wall, the direction and the face.
                const QRegularExpression where(
                    QStringLiteral("[：\\s][HB]边 (水平|竖向) (外侧|内侧)( |$)"));
                QVERIFY2(six.contains(where), qPrintable(at + six));
            }
        }
    }

    // A text that does not read: its message in the strip, in red, and a red outline on its
    // field; no message box, no field changed, the focus where it was, no report written.
    void refusalsAreShown_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("not a number") << "H0"
                                      << "abc";
        QTest::newRow("empty") << "B"
                               << "";
        QTest::newRow("zero divisor") << "H0"
                                      << "0";
        QTest::newRow("in a locked pair") << "a1"
                                          << "x";
        QTest::newRow("out of range") << "h4"
                                      << "-200";
        QTest::newRow("safety factor below 1") << "Kf"
                                               << "0.9";
    }

    void refusalsAreShown() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QComboBox* box = field(name.toStdString());
        QWidget* focused = field("R");
        focused->setFocus();
        box->setEditText(text);
        QCoreApplication::sendPostedEvents();
        QLabel* refusal = strip("refusal");
        QVERIFY(refusal->isVisible());
        QVERIFY2(refusal->text().contains(fieldTitleOf(name)), qPrintable(refusal->text()));
        QVERIFY(isRed(refusal));
        QVERIFY(!strip("bearingVerdict")->isVisible());
        QVERIFY(outline()->isVisible());
        QCOMPARE(outline()->parentWidget(), box->parentWidget());
        QVERIFY(outline()->geometry().contains(box->geometry()));
        QCOMPARE(box->currentText(), text);
        QCOMPARE(QApplication::focusWidget(), focused);
        QVERIFY(dialogs_.warnings.isEmpty());
        QVERIFY(!QFile::exists(QFile::decodeName(varkel::io::reportFilePath()->c_str())));

        // Mended, the verdicts come back and the outline goes.
        box->setEditText(
            QString::fromStdString(varkel::Fields{}.*varkel::findField(name.toStdString())->text));
        QCoreApplication::sendPostedEvents();
        QVERIFY(!refusal->isVisible());
        QVERIFY(strip("bearingVerdict")->isVisible());
        QVERIFY(!outline()->isVisible());
    }

    // The run comes on the next turn of the event loop, one for any number of edits before it;
    // and writes no file.
    void runsOnTheNextTurnOnce() {
        QSignalSpy shown(form_.get(), &InputWindow::verdictsShown);
        for (const char* text : {"5", "50", "500", "5000"})
            field("H")->setEditText(QString::fromLatin1(text));
        QCOMPARE(shown.size(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown.size(), 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown.size(), 1);
        QVERIFY(!QFile::exists(QFile::decodeName(varkel::io::reportFilePath()->c_str())));
        QCOMPARE(field("Hw")->currentText(), QStringLiteral("2400"));
    }

    // What the run takes in place of what was typed is said in the strip.
    void notesWhatTheRunReplaces_data() {
        QTest::addColumn<QString>("Hw");
        QTest::addColumn<QString>("h2");
        QTest::addColumn<QString>("note");
        QTest::newRow("as typed") << "2400"
                                  << "100"
                                  << "";
        QTest::newRow("water level") << "2000"
                                     << "100"
                                     << "池内水位按池深 H0 = 2400 mm 计算";
        QTest::newRow("open pool") << "2400"
                                   << "0"
                                   << "开口水池按无支柱计算（支柱数 n1 = 0）";
        QTest::newRow("both")
            << "1000"
            << "0"
            << "池内水位按池深 H0 = 2400 mm 计算；开口水池按无支柱计算（支柱数 n1 = 0）";
    }

    void notesWhatTheRunReplaces() {
        QFETCH(QString, Hw);
        QFETCH(QString, h2);
        QFETCH(QString, note);
        field("Hw")->setEditText(Hw);
        field("h2")->setEditText(h2);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(strip("runNote")->text(), note);
        QCOMPARE(field("Hw")->currentText(), Hw);
        QCOMPARE(field("n1")->currentText(), QStringLiteral("1"));
    }

    // The section's verdict follows the dialog's choice as soon as it is accepted.
    void sectionSixFollowsTheChoice() {
        QCOMPARE(strip("sectionSixVerdict")->text(), QString());
        varkel::io::DesignChoice on;
        on.sectionSix = true;
        storeDesignChoice(on);
        form_ = std::make_unique<InputWindow>(dialogs_);
        form_->show();
        testing::waitForExposed(form_.get());
        waitUntil([&] { return !strip("sectionSixVerdict")->text().isEmpty(); });
        QVERIFY2(strip("sectionSixVerdict")->text().startsWith(QStringLiteral("配筋及裂缝 ")),
                 qPrintable(strip("sectionSixVerdict")->text()));
    }

    // A setting of section 六 that does not read refuses the run too: its message, and no
    // outline, the setting being in the dialog.
    void refusedSettingIsShown() {
        varkel::io::DesignChoice bad;
        bad.sectionSix = true;
        bad.settings.cover = "abc";
        storeDesignChoice(bad);
        form_ = std::make_unique<InputWindow>(dialogs_);
        form_->show();
        waitUntil([&] { return strip("refusal")->isVisible(); });
        QVERIFY2(strip("refusal")->text().contains(QStringLiteral("(cover)")),
                 qPrintable(strip("refusal")->text()));
        QVERIFY(!outline()->isVisible());
        QVERIFY(dialogs_.warnings.isEmpty());
    }

    // For a person to look at: the window with its verdicts, and with a refusal.
    void screenshots() {
        varkel::io::DesignChoice on;
        on.sectionSix = true;
        storeDesignChoice(on);
        form_ = std::make_unique<InputWindow>(dialogs_);
        form_->show();
        waitUntil([&] { return child<QWidget>(form_.get(), "verdictStrip")->isVisible(); });
        field("H")->setEditText("12000");
        field("Hw")->setEditText("2000");
        QCoreApplication::sendPostedEvents();
        QVERIFY(form_->grab().save(QStringLiteral("input-window-verdicts.png")));
        field("h4")->setEditText("abc");
        QCoreApplication::sendPostedEvents();
        QVERIFY(form_->grab().save(QStringLiteral("input-window-refusal.png")));
    }
};

QTEST_MAIN(VerdictStripTest)
#include "verdict_strip_test.moc"
