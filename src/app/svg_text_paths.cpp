// Build-time tool: writes a copy of an SVG picture in which every <text> element is replaced by
// the outlines of its glyphs, so that showing the picture shapes no text and loads no face.
//
//   varkel-svg-text-paths SOURCE.svg OUTPUT.svg
//
// Each text is laid out by the same SVG renderer as when the program shows the source, in the
// face app/sketch_faces.h gives its font-family, through a paint device that records the glyphs'
// outlines instead of painting; the outlines keep the text's fill and carry the text as their
// <title>. Run it on a Qt platform without a display (QT_QPA_PLATFORM=offscreen). Texts with a
// stroke, inside a group, without a font-family or in a face that is not installed are refused
// rather than drawn wrongly.
#include "app/sketch_faces.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextItem>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Records what a picture of one text draws: the glyphs' outlines in the device's coordinates.
// A painter gives the text to an engine of its own kind either as glyph runs or, when the
// text is scaled, already as the outlines of its glyphs; anything else is counted and refused.
class TextRecorder final : public QPaintEngine {
  public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
        QPainterPath glyphs;
        glyphs.setFillRule(Qt::WindingFill);
        glyphs.addText(origin, item.font(), item.text());
        add(glyphs);
    }
    void drawPath(const QPainterPath& glyphs) override { add(glyphs); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++other_; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++other_; }

    const QPainterPath& outlines() const { return outlines_; }
    bool plainGlyphs() const { return other_ == 0 && !mixedRules_; }

  private:
    void add(const QPainterPath& glyphs) {
        if (outlines_.isEmpty())
            outlines_.setFillRule(glyphs.fillRule());
        else if (outlines_.fillRule() != glyphs.fillRule())
            mixedRules_ = true;
        outlines_.addPath(transform_.map(glyphs));
    }

    QTransform transform_;
    QPainterPath outlines_;
    int other_ = 0;
    bool mixedRules_ = false;
};

class RecordingDevice final : public QPaintDevice {
  public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    TextRecorder& recorder() { return engine_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

  private:
    QSize size_;
    mutable TextRecorder engine_;
};

// Path data in few characters, so that the picture stays quick to read: coordinates relative to
// the point before, in hundredths of a unit, and a quadratic segment wherever a cubic one is a
// quadratic raised (as glyph outlines mostly are). Each step is taken between rounded points, so
// the rounding does not add up along a contour.
class PathData {
  public:
    QString take() { return std::move(data_); }

    void moveTo(QPointF to) { command(u'm', {to}); }
    void lineTo(QPointF to) { command(u'l', {to}); }
    void curveTo(QPointF c1, QPointF c2, QPointF to) {
        const QPointF from = exact_;
        const QPointF q1 = from + 1.5 * (c1 - from);
        const QPointF q2 = to + 1.5 * (c2 - to);
        if (std::abs(q1.x() - q2.x()) < 1e-3 && std::abs(q1.y() - q2.y()) < 1e-3)
            command(u'q', {(q1 + q2) / 2, to});
        else
            command(u'c', {c1, c2, to});
    }
    void close() { data_ += u'z'; }

  private:
    static qint64 hundredths(qreal v) { return qint64(std::llround(v * 100)); }

    void command(char16_t letter, std::initializer_list<QPointF> points) {
        if (letter != last_) data_ += letter;
        bool first = true;
        const qint64 fromX = hundredths(at_.x()), fromY = hundredths(at_.y());
        for (QPointF p : points) {
            number(hundredths(p.x()) - fromX, first && letter != last_);
            number(hundredths(p.y()) - fromY, false);
            first = false;
        }
        last_ = letter == u'm' ? u'l' : letter; // numbers after a move draw lines
        exact_ = *(points.end() - 1);
        at_ = QPointF(qreal(hundredths(exact_.x())) / 100, qreal(hundredths(exact_.y())) / 100);
    }

    // A minus sign parts two numbers by itself; otherwise a blank, unless a letter comes first.
    void number(qint64 h, bool afterLetter) {
        QString text;
        const qint64 whole = std::abs(h) / 100, part = std::abs(h) % 100;
        if (whole != 0 || part == 0) text += QString::number(whole);
        if (part != 0) {
            text += u'.';
            text += part % 10 == 0 ? QString::number(part / 10)
                                   : QString::number(part).rightJustified(2, u'0');
        }
        if (h < 0)
            text.prepend(u'-');
        else if (!afterLetter && !data_.isEmpty())
            text.prepend(u' ');
        data_ += text;
    }

    QString data_;
    QPointF exact_; // where the pen is
    QPointF at_;    // where the data has put it
    char16_t last_ = 0;
};

QString pathData(const QPainterPath& path) {
    PathData d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0) d.close();
            d.moveTo(e);
        } else if (e.isLineTo()) {
            d.lineTo(e);
        } else if (e.isCurveTo()) {
            const QPointF c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
            d.curveTo(e, c2, to);
            i += 2;
        }
    }
    if (path.elementCount() > 0) d.close();
    return d.take();
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

struct Failure {
    QString message;
};

// A <text> element: where it stands in the source, its text and the attributes kept.
struct TextElement {
    qsizetype begin, end;
    QString text;
    QString fill;
    QString fillOpacity;
    QString opacity;
};

struct Source {
    QString document;
    qsizetype rootEnd = 0; // just after the root element's start tag
    QRectF viewBox;
    QList<TextElement> texts;
};

std::optional<Failure> readSource(const QString& path, Source& source) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failure{u"cannot read "_qs + path};
    QString unpinned;
    source.document = varkel::app::withSketchFaces(QString::fromUtf8(file.readAll()), &unpinned);
    if (!unpinned.isEmpty()) return Failure{path + u": "_qs + unpinned};
    QXmlStreamReader xml(source.document);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                source.rootEnd = qsizetype(xml.characterOffset());
                const QStringList box = xml.attributes()
                                            .value(QLatin1StringView("viewBox"))
                                            .toString()
                                            .split(u' ', Qt::SkipEmptyParts);
                if (box.size() == 4)
                    source.viewBox = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(),
                                            box[3].toDouble());
            } else if (xml.name() == u"text") {
                if (depth != 2) return Failure{u"a text inside a group is not handled"_qs};
                const QXmlStreamAttributes attributes = xml.attributes();
                const QString stroke = attributes.value(QLatin1StringView("stroke")).toString();
                if (!stroke.isEmpty() && stroke != u"none")
                    return Failure{u"a text with a stroke is not handled"_qs};
                const QString face = attributes.value(QLatin1StringView("font-family")).toString();
                if (face.isEmpty())
                    return Failure{u"a text without a font-family is not handled"_qs};
                if (!QFontDatabase::hasFamily(face))
                    return Failure{u"the face "_qs + face + u" is not installed"_qs};
                // The reader's offset is just past the start tag.
                const qsizetype begin =
                    source.document.lastIndexOf(u"<text"_qs, qsizetype(xml.characterOffset()));
                if (begin < 0 || !xml.prefix().isEmpty())
                    return Failure{u"a text with a namespace prefix is not handled"_qs};
                TextElement text{begin,
                                 0,
                                 {},
                                 attributes.value(QLatin1StringView("fill")).toString(),
                                 attributes.value(QLatin1StringView("fill-opacity")).toString(),
                                 attributes.value(QLatin1StringView("opacity")).toString()};
                text.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                text.end = qsizetype(xml.characterOffset());
                --depth;
                source.texts.append(text);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError()) return Failure{path + u": "_qs + xml.errorString()};
    if (source.viewBox.isEmpty()) return Failure{path + u": no view box"_qs};
    return std::nullopt;
}

// The outlines of one text, drawn alone in a picture of the source's size.
std::optional<Failure> outlines(const Source& source, const TextElement& text,
                                QPainterPath& result) {
    const QString alone = source.document.left(source.rootEnd) +
                          source.document.mid(text.begin, text.end - text.begin) + u"</svg>"_qs;
    QSvgRenderer renderer(alone.toUtf8());
    if (!renderer.isValid()) return Failure{u"the text cannot be drawn alone: "_qs + text.text};
    RecordingDevice device(source.viewBox.size().toSize());
    {
        QPainter painter(&device);
        // User units onto the device one to one: the outlines come out in the picture's units.
        renderer.render(&painter, QRectF(source.viewBox));
    }
    const TextRecorder& recorder = device.recorder();
    if (recorder.outlines().isEmpty() || !recorder.plainGlyphs())
        return Failure{u"the text is not drawn as plain glyphs: "_qs + text.text};
    result = recorder.outlines();
    return std::nullopt;
}

std::optional<Failure> convert(const QString& input, const QString& output) {
    Source source;
    if (auto failure = readSource(input, source)) return failure;
    QString document;
    qsizetype copied = 0;
    for (const TextElement& text : source.texts) {
        QPainterPath path;
        if (auto failure = outlines(source, text, path)) return failure;
        QString element = u"<path d=\""_qs + pathData(path) + u"\" fill=\""_qs +
                          (text.fill.isEmpty() ? u"#000000"_qs : escaped(text.fill)) + u'"';
        if (path.fillRule() == Qt::OddEvenFill) element += u" fill-rule=\"evenodd\""_qs;
        if (!text.fillOpacity.isEmpty())
            element += u" fill-opacity=\""_qs + escaped(text.fillOpacity) + u'"';
        if (!text.opacity.isEmpty()) element += u" opacity=\""_qs + escaped(text.opacity) + u'"';
        element += u"><title>"_qs + escaped(text.text) + u"</title></path>"_qs;
        document += source.document.mid(copied, text.begin - copied) + element;
        copied = text.end;
    }
    document += source.document.mid(copied);
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) return Failure{u"cannot write "_qs + output};
    file.write(document.toUtf8());
    if (!file.commit()) return Failure{u"cannot write "_qs + output};
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: varkel-svg-text-paths SOURCE.svg OUTPUT.svg\n");
        return 2;
    }
    if (auto failure = convert(args[1], args[2])) {
        std::fprintf(stderr, "varkel-svg-text-paths: %s\n", qPrintable(failure->message));
        return 1;
    }
    return 0;
}
