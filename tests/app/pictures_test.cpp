// The program's pictures are SVG resources: each must load and keep the size its window gives
// it. The sketch's source must keep every symbol it explains, in a face that draws Chinese; the
// sketch the program shows is that source with its texts turned into outlines when the program
// is built, in the program's own faces, and must look like the source drawn in those faces,
// whatever other faces the machine has. The windows show pictures through a view that draws
// each once.
#include "app/picture_view.h"
#include "app/sketch_faces.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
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

// An outline that stands for a text: the text is its title.
struct SvgOutline {
    QString title;
    QString fill;
    bool drawn; // has path data
};

QList<SvgOutline> svgOutlines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<SvgOutline> outlines;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"path") continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const SvgOutline outline{{},
                                 attributes.value(QLatin1StringView("fill")).toString(),
                                 !attributes.value(QLatin1StringView("d")).isEmpty()};
        if (xml.readNextStartElement() && xml.name() == u"title")
            outlines.append({xml.readElementText(), outline.fill, outline.drawn});
    }
    return xml.hasError() ? QList<SvgOutline>{} : outlines;
}

QImage rendered(QSvgRenderer& picture, qreal scale) {
    QImage image((QSizeF(picture.defaultSize()) * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.render(&painter);
    return image;
}

QImage rendered(const QString& path, qreal scale) {
    QSvgRenderer picture(path);
    return rendered(picture, scale);
}

// The largest difference of one colour channel between two images of one size, and how many
// pixels differ by more than a faint edge does.
struct Difference {
    int largest = 0;
    qsizetype marked = 0;
};

Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int channel = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])),
                                          std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                          std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            d.largest = std::max(d.largest, channel);
            if (channel > 24) ++d.marked;
        }
    }
    return d;
}

const QString sketchSource = QStringLiteral(VARKEL_SKETCH_SOURCE);
const QString shownSketch = QStringLiteral(":/pictures/sketch.svg");

// The sketch's source as the build draws it: each text in the face the program gives its family,
// not in whatever face the machine would pick for it.
QByteArray sourceInProgramFaces() {
    QFile file(sketchSource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString failure;
    const QString pinned =
        varkel::app::withSketchFaces(QString::fromUtf8(file.readAll()), &failure);
    return failure.isEmpty() ? pinned.toUtf8() : QByteArray();
}

QString runTextPaths(const QString& input, const QString& output) {
    QProcess tool;
    tool.start(QStringLiteral(VARKEL_SVG_TEXT_PATHS_EXE), {input, output});
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the tool did not finish");
    return tool.exitCode() == 0 ? QString() : QString::fromLocal8Bit(tool.readAllStandardError());
}

// A picture of 40 x 30 units with body in it, written into dir; its path, or empty.
QString smallPicture(const QTemporaryDir& dir, const QString& body) {
    QFile input(dir.filePath(u"in.svg"_qs));
    if (!input.open(QIODevice::WriteOnly)) return {};
    input.write((uR"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" )"
                 uR"(viewBox="0 0 40 30">)"_qs +
                 body + u"</svg>"_qs)
                    .toUtf8());
    return input.error() == QFileDevice::NoError ? input.fileName() : QString();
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

    // In the source as a text, in the sketch shown as the outline that stands for it.
    void sketchKeepsEveryLabel() {
        QFETCH(QString, label);
        const QList<SvgText> texts = svgTexts(sketchSource);
        QVERIFY2(!texts.isEmpty(), "the sketch has no readable text");
        const bool written = std::any_of(texts.cbegin(), texts.cend(),
                                         [&](const SvgText& t) { return t.text.contains(label); });
        QVERIFY2(written, qPrintable(label));
        const QList<SvgOutline> outlines = svgOutlines(shownSketch);
        const bool drawn =
            std::any_of(outlines.cbegin(), outlines.cend(),
                        [&](const SvgOutline& o) { return o.drawn && o.title.contains(label); });
        QVERIFY2(drawn, qPrintable(label));
    }

    // The SVG renderer takes the whole font-family value as one family name, so a list of
    // fall-backs names no face at all and the labels come out in whatever face is the default.
    void sketchChineseLabelsNameAnInstalledFace() {
        const QList<SvgText> texts = svgTexts(sketchSource);
        int chinese = 0;
        for (const SvgText& t : texts) {
            if (isAscii(t.text)) continue;
            ++chinese;
            QVERIFY2(QFontDatabase::hasFamily(t.family),
                     qPrintable(t.text + u" in "_qs + t.family));
        }
        QVERIFY(chinese >= 4);
    }

    // Every text names a family that the program draws in a face of its own, and that face is
    // installed: the build draws the outlines in it.
    void sketchTextsAreDrawnInInstalledProgramFaces() {
        const QList<SvgText> texts = svgTexts(sketchSource);
        QVERIFY(!texts.isEmpty());
        for (const SvgText& t : texts) {
            const std::optional<QString> face = varkel::app::sketchFace(t.family);
            QVERIFY2(face, qPrintable(t.text + u" in "_qs + t.family));
            QVERIFY2(QFontDatabase::hasFamily(*face), qPrintable(t.text + u" in "_qs + *face));
        }
    }

    // Every text of the source, in its order and fill, is one outline of the sketch shown, and
    // none is left to lay out.
    void shownSketchDrawsEveryTextAsAnOutline() {
        QVERIFY(svgTexts(shownSketch).isEmpty());
        QFile source(sketchSource);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QStringList fills;
        QXmlStreamReader xml(&source);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
                fills << xml.attributes().value(QLatin1StringView("fill")).toString();
        const QList<SvgText> texts = svgTexts(sketchSource);
        const QList<SvgOutline> outlines = svgOutlines(shownSketch);
        QCOMPARE(outlines.size(), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(outlines[i].title, texts[i].text);
            QCOMPARE(outlines[i].fill, fills[i]);
            QVERIFY(outlines[i].drawn);
        }
    }

    // Drawn as the source is in the program's faces, at the window's size and at twice it: only
    // the faint edges of the glyphs may differ. A label missing, moved or in another face differs
    // by far more. The faces the machine would pick for the source's families (Nimbus Roman for
    // Times New Roman, once ghostscript's faces are installed) play no part.
    void shownSketchLooksLikeItsSource_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("one to one") << 1.0;
        QTest::newRow("twice") << 2.0;
    }

    void shownSketchLooksLikeItsSource() {
        QFETCH(qreal, scale);
        const QByteArray pinned = sourceInProgramFaces();
        QVERIFY(!pinned.isEmpty());
        QSvgRenderer sourcePicture(pinned);
        QVERIFY(sourcePicture.isValid());
        const QImage source = rendered(sourcePicture, scale);
        const QImage shown = rendered(shownSketch, scale);
        QCOMPARE(shown.size(), source.size());
        const Difference d = difference(source, shown);
        QVERIFY2(d.largest <= 64, qPrintable(QString::number(d.largest)));
        QVERIFY2(d.marked <= source.width() * source.height() / 1000,
                 qPrintable(QString::number(d.marked)));
    }

    // The view shows the picture as drawn straight onto the window (drawn ahead on a thread of
    // its own), and draws it again only for another size.
    void pictureViewDrawsThePictureOnce() {
        varkel::app::PictureView view(shownSketch, QRect(0, 0, 492, 281));
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(difference(shown, rendered(shownSketch, 1)).largest, 0);
        const qint64 drawn = view.drawn().cacheKey();
        view.grab();
        QCOMPARE(view.drawn().cacheKey(), drawn);
        view.resize(246, 140);
        view.grab();
        QVERIFY(view.drawn().cacheKey() != drawn);
        QCOMPARE(view.drawn().size(), QSize(246, 140));
    }

    // The build-time tool refuses texts it would draw wrongly, and writes nothing for them.
    void textPathsRefusesWhatItCannotDraw_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("stroked text") << R"(<text x="10" y="20" font-family="Times New Roman" )"
                                         R"(font-size="12" stroke="#000000">ht</text>)";
        QTest::newRow("text in a group")
            << R"(<g><text x="10" y="20" font-family="Times New Roman" font-size="12">ht</text></g>)";
        QTest::newRow("not well formed")
            << R"(<text x="10" y="20" font-family="Times New Roman" font-size="12">ht</svg>)";
        QTest::newRow("text without a face") << R"(<text x="10" y="20" font-size="12">ht</text>)";
        QTest::newRow("text in a face the program does not draw in")
            << R"(<text x="10" y="20" font-family="Nimbus Roman" font-size="12">ht</text>)";
        QTest::newRow("face set in a style")
            << R"(<text x="10" y="20" style="font-family: DejaVu Serif" font-size="12">ht</text>)";
    }

    void textPathsRefusesWhatItCannotDraw() {
        QFETCH(QString, body);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString input = smallPicture(dir, body);
        QVERIFY(!input.isEmpty());
        const QString output = dir.filePath(u"out.svg"_qs);
        QVERIFY(!runTextPaths(input, output).isEmpty());
        QVERIFY(!QFile::exists(output));
    }

    // The same small picture with a plain text in a face of the program's is drawn: what the
    // rows above refuse is what they change.
    void textPathsDrawsAPlainText() {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString input = smallPicture(
            dir,
            uR"(<text x="10" y="20" font-family="Times New Roman" font-size="12">ht</text>)"_qs);
        QVERIFY(!input.isEmpty());
        const QString output = dir.filePath(u"out.svg"_qs);
        QCOMPARE(runTextPaths(input, output), QString());
        const QList<SvgOutline> outlines = svgOutlines(output);
        QCOMPARE(outlines.size(), 1);
        QCOMPARE(outlines[0].title, u"ht"_qs);
        QVERIFY(outlines[0].drawn);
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
