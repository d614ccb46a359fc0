// The program's pictures are SVG resources: each must load, keep the size its window gives it,
// and the sketch must keep every symbol it explains, in a face that draws Chinese.
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

// The text of every <text> element of an SVG document, with the font family it asks for.
struct SvgText {
    QString text;
    QString family;
};

QList<SvgText> svgTexts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<SvgText> texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            const QString family =
                xml.attributes().value(QLatin1StringView("font-family")).toString();
            texts.append({xml.readElementText(QXmlStreamReader::IncludeChildElements), family});
        }
    }
    return xml.hasError() ? QList<SvgText>{} : texts;
}

bool isAscii(const QString& s) {
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The resources live in the window library; a static library needs them pulled in.
        Q_INIT_RESOURCE(pictures);
    }

    void loadsAtItsSize_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // The sketch fills 7380 x 4215 twips of the input window, the photograph is 103 x 180.
        QTest::newRow("sketch") << u":/pictures/sketch.svg"_qs << QSize(492, 281);
        QTest::newRow("input icon") << u":/pictures/input-icon.svg"_qs << QSize(32, 32);
        QTest::newRow("results icon") << u":/pictures/results-icon.svg"_qs << QSize(32, 32);
        QTest::newRow("exit cursor") << u":/pictures/exit-cursor.svg"_qs << QSize(32, 32);
        QTest::newRow("landscape") << u":/pictures/landscape.svg"_qs << QSize(103, 180);
    }

    void loadsAtItsSize() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QSvgRenderer picture(path);
        QVERIFY2(picture.isValid(), qPrintable(path));
        QCOMPARE(picture.defaultSize(), size);
        // A view box of another size would scale the drawing inside its place.
        QCOMPARE(picture.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(size)));
    }

    void sketchKeepsEveryLabel_data() {
        QTest::addColumn<QString>("label");
        for (const char* symbol :
             {"Pg", "ht", "h2", "H0", "Hw", "h1", "h3", "h4", "C1", "Hd", "Pw", "Pt2", "Pt1"})
            QTest::newRow(symbol) << QString::fromLatin1(symbol);
        for (const QString& name : {u"设计水位"_qs, u"垫层"_qs, u"地基反力"_qs, u"地下水位"_qs})
            QTest::newRow(name.toUtf8().constData()) << name;
    }

    void sketchKeepsEveryLabel() {
        QFETCH(QString, label);
        const QList<SvgText> texts = svgTexts(u":/pictures/sketch.svg"_qs);
        QVERIFY2(!texts.isEmpty(), "the sketch has no readable text");
        const bool shown = std::any_of(texts.cbegin(), texts.cend(),
                                       [&](const SvgText& t) { return t.text.contains(label); });
        QVERIFY2(shown, qPrintable(label));
    }

    // The SVG renderer takes the whole font-family value as one family name, so a list of
    // fall-backs names no face at all and the labels come out in whatever face is the default.
    void sketchChineseLabelsNameAnInstalledFace() {
        const QList<SvgText> texts = svgTexts(u":/pictures/sketch.svg"_qs);
        int chinese = 0;
        for (const SvgText& t : texts) {
            if (isAscii(t.text)) continue;
            ++chinese;
            QVERIFY2(QFontDatabase::hasFamily(t.family),
                     qPrintable(t.text + u" in "_qs + t.family));
        }
        QVERIFY(chinese >= 4);
    }

    // The exit button's pointer is made with its hot spot at the top left, so the arrow's tip
    // must be drawn there.
    void exitCursorTipIsAtTheHotSpot() {
        QSvgRenderer picture(u":/pictures/exit-cursor.svg"_qs);
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        picture.render(&painter);
        painter.end();
        QVERIFY(qAlpha(image.pixel(0, 0)) > 0);
        QVERIFY(qAlpha(image.pixel(31, 0)) == 0);
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
