#include "io/rtf.h"

#include "numbers/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varkel::io {
namespace {

constexpr char32_t replacement = 0xFFFD;

// The next code point of text from i on, moving i past it; a byte that starts no well-formed
// UTF-8 sequence is U+FFFD on its own.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const char32_t c = decodeUtf8(text, i);
    return c == notUtf8 ? replacement : c;
}

// Letters of the scripts that word processors lay out as Asian: ideographs, kana, hangul and the
// full-width letters and digits.
bool isAsianLetter(char32_t c) {
    return (c >= 0x3005 && c <= 0x3007) || (c >= 0x3040 && c <= 0x312F) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
           (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Letters and digits of the Latin, Greek and Cyrillic scripts.
bool isOtherLetterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x4FF);
}

// LibreOffice sets a fifth of the font's size apart wherever an Asian letter meets a Latin letter
// or digit, which pushes every later column of the line to the right. Its paragraph setting for
// that is reached by no RTF keyword (it reads neither \aspalpha nor \aspnum), but it never adds
// the space next to a field: an empty field between the two letters holds the columns and is no
// text in any reader.
bool needsSpacingBreak(char32_t before, char32_t after) {
    return (isAsianLetter(before) && isOtherLetterOrDigit(after)) ||
           (isOtherLetterOrDigit(before) && isAsianLetter(after));
}

// Its instruction is one blank: unrtf stops at a field whose instruction holds no text at all.
constexpr std::string_view spacingBreak = "{\\field{\\*\\fldinst  }{\\fldrslt }}";

void putHex(std::string& out, unsigned c) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(c >> 4) & 0xF];
    out += digits[c & 0xF];
}

// The keyword's number is a signed 16-bit value: units from 0x8000 on are written negative.
void putUnit(std::string& out, char16_t unit) {
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit));
    out += '?';
}

void putUnicode(std::string& out, char32_t c) {
    if (c < 0x10000) {
        putUnit(out, static_cast<char16_t>(c));
    } else {
        const char32_t v = c - 0x10000;
        putUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)));
        putUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
}

void putAscii(std::string& out, char32_t c, bool afterBlank) {
    if (c == U'\\' || c == U'{' || c == U'}') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == U' ' && afterBlank) {
        // Some readers (unrtf among them) fold a run of plain blanks into one, and LibreOffice
        // turns blanks that reach it side by side into pairs of a blank and a six-per-em space.
        // An escaped blank in a group of its own is neither folded nor paired.
        out += "{\\'20}";
    } else if (c == U'\t') {
        out += "\\tab ";
    } else if (c < 0x20 || c == 0x7F) {
        putHex(out, static_cast<unsigned>(c));
    } else {
        out += static_cast<char>(c);
    }
}

// A4 in twips, and margins of 20 mm.
constexpr int a4Short = 11906;
constexpr int a4Long = 16838;
constexpr int pageMargin = 1134;

long halfPoints(const RtfFont& font) {
    return std::max(1L, std::lround(font.pointSize * 2));
}

// The font's one face for Latin and Chinese text. Charset 134 is GB2312 and the face is fixed
// pitch: a reader that has neither this face nor its alternative picks a Chinese fixed-pitch one.
// The alternative 宋体 stands in GBK, as the charset says.
constexpr std::string_view fontTable = "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset134 AR PL UMing CN"
                                       "{\\*\\falt \\'cb\\'ce\\'cc\\'e5};}}";

} // namespace

std::size_t lineColumns(std::string_view utf8) {
    std::size_t columns = 0;
    std::size_t inked = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        columns += c < 0x80 ? 1 : 2;
        if (c != U' ') inked = columns;
    }
    return inked;
}

RtfPage rtfPage(const std::vector<std::string>& lines, const RtfFont& font) {
    std::size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, lineColumns(line));
    // One column to spare, for readers that round the glyphs' widths.
    const long needed = long(widest + 1) * halfPoints(font) * 10 / 2;
    const bool upright = needed <= a4Short - 2 * pageMargin;
    return upright ? RtfPage{a4Short, a4Long, pageMargin, false}
                   : RtfPage{a4Long, a4Short, pageMargin, true};
}

// A run of escapes in body text stands in a group of its own: some readers (unrtf) skip the
// whole word after an escape instead of its one fallback character, and the group ends the
// word.
std::string rtfText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    bool inEscapes = false;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        const bool escape = c >= 0x80;
        const bool spacingBreakHere = previous != 0 && needsSpacingBreak(previous, c);
        if (inEscapes && (!escape || spacingBreakHere)) {
            out += '}';
            inEscapes = false;
        }
        if (spacingBreakHere) out += spacingBreak;
        if (escape && !inEscapes) {
            out += '{';
            inEscapes = true;
        }
        if (escape)
            putUnicode(out, c);
        else
            putAscii(out, c, previous == U' ');
        previous = c;
    }
    if (inEscapes) out += '}';
    return out;
}

namespace {

// The document's head: the code page, the font and the page.
std::string documentHead(const RtfPage& page) {
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1";
    out += fontTable;
    out += "\r\n\\paperw" + std::to_string(page.width) + "\\paperh" + std::to_string(page.height);
    if (page.landscape) out += "\\landscape";
    for (const char* side : {"l", "r", "t", "b"})
        out += std::string("\\marg") + side + std::to_string(page.margin);
    return out;
}

// A paragraph of the book's text. No space between Asian and Latin text in Word and WPS; the
// Latin, high and double-byte characters all in the one face.
std::string textParagraph(const RtfFont& font) {
    return "\\pard\\plain\\aspalpha0\\aspnum0\\f0\\hich\\af0\\dbch\\af0\\loch\\f0\\fs" +
           std::to_string(halfPoints(font)) + " ";
}

// The page's number and the pages' count, as the reader counts them.
constexpr std::string_view pageField = "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
constexpr std::string_view pagesField = "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}";

constexpr std::string_view footerFirst = "第 ", footerMiddle = " 页 共 ", footerLast = " 页";

// The header's paragraph has a rule under it, as a book's header has.
std::string headerGroup(const std::string& header, const RtfFont& font) {
    return "{\\header " + textParagraph(font) + "\\brdrb\\brdrs\\brdrw10\\brsp40 " +
           rtfText(header) + "\\par}";
}

std::string footerGroup(const RtfFont& font) {
    return "{\\footer " + textParagraph(font) + "\\qc " + rtfText(footerFirst) +
           std::string(pageField) + rtfText(footerMiddle) + std::string(pagesField) +
           rtfText(footerLast) + "\\par}";
}

// A picture in a paragraph of its own, its PNG's bytes in hex, 64 bytes to a line.
void putPicture(std::string& out, const diagrams::Picture& picture) {
    static constexpr char digits[] = "0123456789abcdef";
    const auto twips = [](int pixels) {
        return std::to_string(pixels * 1440 / diagrams::dotsPerInch);
    };
    out += "\\pard\\plain\\qc{\\pict\\pngblip\\picw" + std::to_string(picture.width) + "\\pich" +
           std::to_string(picture.height) + "\\picwgoal" + twips(picture.width) + "\\pichgoal" +
           twips(picture.height);
    for (std::size_t i = 0; i < picture.png.size(); ++i) {
        if (i % 64 == 0) out += "\r\n";
        const auto b = static_cast<unsigned char>(picture.png[i]);
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    out += "}\\par\r\n";
}

// The widest field of a signature: a blank line as long as this, or the name in its room.
constexpr std::size_t signatureColumns = 16;

// A project text's label before the text: "工程名称：…".
std::string labelled(const ProjectText& t, std::string_view text) {
    return std::string(t.label) + "：" + std::string(text);
}

} // namespace

std::string rtfDocument(const std::vector<std::string>& lines, const RtfFont& font) {
    std::string out = documentHead(rtfPage(lines, font));
    out += "\r\n" + textParagraph(font);
    for (const std::string& line : lines)
        out += rtfText(line) + "\\par\r\n";
    return out + "}\r\n";
}

std::string pageHeader(const ProjectTexts& project) {
    std::string header;
    for (const std::string_view name : {"project", "item"}) {
        const ProjectText& t = *findProjectText(name);
        const std::string& text = project.*t.member;
        if (text.empty()) continue;
        if (!header.empty()) header += "　　";
        header += labelled(t, text);
    }
    return header;
}

std::string pageFooter(int page, int pages) {
    return std::string(footerFirst) + std::to_string(page) + std::string(footerMiddle) +
           std::to_string(pages) + std::string(footerLast);
}

std::string signatureLine(const ProjectTexts& project) {
    std::string line;
    for (const std::string_view name : {"designer", "checker", "approver"}) {
        if (!line.empty()) line += "　";
        const ProjectText& t = *findProjectText(name);
        std::string who = project.*t.member;
        if (who.empty()) who.assign(signatureColumns, '_');
        const std::size_t columns = lineColumns(who);
        if (columns < signatureColumns) who.append(signatureColumns - columns, ' ');
        line += labelled(t, who);
    }
    // No blanks at the end of the line.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::string handedInRtf(const HandedInBook& book, const RtfFont& font) {
    std::string out = documentHead(rtfPage(book.lines, font));
    out += "\r\n";
    if (const std::string header = pageHeader(book.project); !header.empty())
        out += headerGroup(header, font) + "\r\n";
    out += footerGroup(font) + "\r\n";
    const std::string paragraph = textParagraph(font);
    out += paragraph;
    const std::size_t at = std::min(book.picturesAfter, book.lines.size());
    for (std::size_t i = 0; i <= book.lines.size(); ++i) {
        if (i == at && !book.pictures.empty()) {
            for (const diagrams::Picture& p : book.pictures)
                putPicture(out, p);
            out += paragraph;
        }
        // The last line (the closing) goes on the signature's page: it and the paragraphs after
        // it keep with the next.
        if (i + 1 == book.lines.size()) out += "\\keepn ";
        if (i < book.lines.size()) out += rtfText(book.lines[i]) + "\\par\r\n";
    }
    out += "\\par\r\n" + rtfText(signatureLine(book.project)) + "\\par\r\n";
    return out + "}\r\n";
}

std::string bookRtf(const RunOutput& run, const ProjectTexts& project) {
    return handedInRtf(
        {run.lines(), diagrams::linesBeforePictures(run), diagrams::momentPictures(run), project},
        RtfFont{});
}

} // namespace varkel::io
