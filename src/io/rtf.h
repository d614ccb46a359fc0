// The calculation book as a rich-text (RTF) document, for readers that do not take plain GBK
// text: every reader shows the same lines, blanks and columns as the results view.
#pragma once

#include "diagrams/pictures.h"
#include "io/project.h"
#include "run/run.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varkel::io {

// The book's face and size. The face is a Song face whose Latin characters are exactly half as
// wide as its Chinese ones, as in the GBK text where a Chinese character takes two columns: AR PL
// UMing CN (free, installed with the program) in the document, with 宋体 as the face a reader
// without it takes.
struct RtfFont {
    double pointSize = 9;
};

// An A4 page in twips (1/1440 inch): upright when the widest line fits across it, else on its
// side.
struct RtfPage {
    int width = 0;
    int height = 0;
    int margin = 0; // on all four sides
    bool landscape = false;
};

// The columns a line takes: one for each ASCII character, two for every other one (GBK's
// double-byte characters). Blanks at the end do not count: no reader wraps on them.
std::size_t lineColumns(std::string_view utf8);

// The page on which the widest of lines fits without wrapping, at the font's size.
RtfPage rtfPage(const std::vector<std::string>& lines, const RtfFont& font);

// One paragraph per line (UTF-8), in one font, every blank kept, on rtfPage(lines, font). The
// document itself is ASCII: each character beyond it is a Unicode escape (UTF-16 units, so a
// character beyond U+FFFF takes two) with "?" for readers that know none. Bytes that are not
// UTF-8 stand as U+FFFD.
std::string rtfDocument(const std::vector<std::string>& lines, const RtfFont& font);

// The texts of a handed-in book's pages, the same in the document and on the printed pages.
// The header: "工程名称：…" and "子项名称：…" with the texts given, empty when neither is.
std::string pageHeader(const ProjectTexts& project);
// The footer of page n of m: "第 n 页 共 m 页".
std::string pageFooter(int page, int pages);
// After the closing line: "计算：…　校对：…　审核：…", each with its name, or a blank line to sign
// on, every field as wide as the widest would be without names.
std::string signatureLine(const ProjectTexts& project);

// A book as it is handed in: its lines (UTF-8), its pictures after the first picturesAfter
// lines, and its project texts for the header and the signatures.
struct HandedInBook {
    std::vector<std::string> lines;
    std::size_t picturesAfter = 0;
    std::vector<diagrams::Picture> pictures;
    ProjectTexts project;
};

// The document of rtfDocument(lines, font), on the same page, with the book's pictures as PNG
// (\pict\pngblip) at their resolution, the header on every page when there is one, the
// footer with the page's number and the pages' count on every page, and after the last line a
// blank line and the signature line.
std::string handedInRtf(const HandedInBook& book, const RtfFont& font);

// The run's book as it is handed in: its lines with the moment diagrams after section 五 and
// the project texts, at the book's size. What the results window saves and
// `varkel-report --format rtf` writes, byte for byte.
std::string bookRtf(const RunOutput& run, const ProjectTexts& project);

// A line as RTF body text: the escapes of rtfDocument, without paragraph marks.
std::string rtfText(std::string_view utf8);

} // namespace varkel::io
