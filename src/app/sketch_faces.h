// The faces the sketch's texts are drawn in, by the family its source names.
//
// The source names the faces of the program the sketch comes from. Left to fontconfig, "Times New
// Roman" is drawn in whatever face the machine has that says it stands in for it: DejaVu Serif
// on a bare machine, Nimbus Roman once ghostscript's faces are installed. The outlines are made
// when the program is built, so they would change with the machine that builds it, and nothing
// could draw the source again as the build drew it. Each family is therefore drawn in a face of
// the program's own, named here; the build-time tool and the sketch's tests both draw through
// this table.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace varkel::app {

struct SketchFace {
    QStringView named; // the source's font-family
    QStringView drawn; // the face the program draws it in
};

inline constexpr std::array<SketchFace, 2> sketchFaces{{
    {u"Times New Roman", u"DejaVu Serif"},
    {u"AR PL UMing CN", u"AR PL UMing CN"},
}};

// The face a font-family of the source is drawn in; none when the table does not name it.
inline std::optional<QString> sketchFace(QStringView named) {
    for (const SketchFace& f : sketchFaces)
        if (f.named == named) return f.drawn.toString();
    return std::nullopt;
}

// An SVG document with every font-family attribute naming the face it is drawn in. A family
// that the table lacks, or a font set in a style attribute that this does not read, is a failure
// (set in *failure, the document then left as it was): it would be drawn in whatever face the
// machine picks.
inline QString withSketchFaces(const QString& document, QString* failure) {
    static const QRegularExpression style(QStringLiteral(R"(\bstyle\s*=\s*(["'])[^"']*font)"));
    if (style.match(document).hasMatch()) {
        *failure = QStringLiteral("a font set in a style attribute is not handled");
        return document;
    }
    static const QRegularExpression family(QStringLiteral(R"(\bfont-family\s*=\s*(["'])(.*?)\1)"));
    QString pinned;
    qsizetype copied = 0;
    for (auto it = family.globalMatch(document); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::optional<QString> face = sketchFace(m.capturedView(2));
        if (!face) {
            *failure = u"the sketch names a face it is not drawn in: "_qs + m.captured(2);
            return document;
        }
        pinned += QStringView(document).mid(copied, m.capturedStart(2) - copied);
        pinned += *face;
        copied = m.capturedEnd(2);
    }
    pinned += QStringView(document).mid(copied);
    return pinned;
}

} // namespace varkel::app
