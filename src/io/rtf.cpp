#include "io/rtf.h"

#include <cmath>
#include <cstdint>

namespace varkel::io {
namespace {

void putHex(QByteArray& out, char16_t c) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(c >> 4) & 0xF];
    out += digits[c & 0xF];
}

// The keyword's number is a signed 16-bit value: units from 0x8000 on are written negative.
void putUnicode(QByteArray& out, char16_t c) {
    out += "\\u";
    out += QByteArray::number(static_cast<std::int16_t>(c));
    out += '?';
}

void putChar(QByteArray& out, char16_t c, bool afterBlank) {
    if (c == u'\\' || c == u'{' || c == u'}') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == u' ' && afterBlank) {
        // Some readers (unrtf among them) fold a run of blanks into one; an escaped blank is
        // never folded, and the report's columns are made of such runs.
        putHex(out, c);
    } else if (c == u'\t') {
        out += "\\tab ";
    } else if (c < 0x20) {
        putHex(out, c);
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        putUnicode(out, c);
    }
}

// A run of escapes in body text stands in a group of its own: some readers (unrtf) skip the
// whole word after an escape instead of its one fallback character, and the group ends the
// word. A font's name is not grouped: a reader takes a group there for something else.
QByteArray escaped(QStringView text, bool groupEscapes) {
    QByteArray out;
    out.reserve(text.size() * 2);
    bool afterBlank = false;
    bool inEscapes = false;
    for (const QChar c : text) {
        const bool escape = groupEscapes && c.unicode() >= 0x80;
        if (escape != inEscapes) out += escape ? '{' : '}';
        inEscapes = escape;
        putChar(out, c.unicode(), afterBlank);
        afterBlank = c == u' ';
    }
    if (inEscapes) out += '}';
    return out;
}

QByteArray fontTable(const RtfFont& font) {
    // Charset 134 is GB2312: a reader that picks a face by charset picks a Chinese one. The
    // report needs fixed pitch for its columns.
    QByteArray table =
        "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset134 " + escaped(font.family, false);
    if (!font.alternative.isEmpty() && font.alternative != font.family)
        table += "{\\*\\falt " + escaped(font.alternative, false) + "}";
    return table + ";}}";
}

} // namespace

QByteArray rtfText(QStringView text) {
    return escaped(text, true);
}

QByteArray rtfDocument(const QStringList& lines, const RtfFont& font) {
    const long halfPoints = std::lround(font.pointSize * 2);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1" + fontTable(font) + "\r\n";
    out += "\\pard\\plain\\f0\\fs" + QByteArray::number(qint64(halfPoints)) + " ";
    for (const QString& line : lines)
        out += rtfText(line) + "\\par\r\n";
    return out + "}\r\n";
}

} // namespace varkel::io
