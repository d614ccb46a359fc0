// Writes the glyphs of the moment diagrams from a font file: every ASCII character from the
// blank to "~" and every other character of the source files given, each as the coverage of
// its pixels at the diagrams' size, with its place and advance in whole pixels. Run by the build
// on the machine that builds, so that drawing a diagram needs no font and no floating-point
// rasteriser, and gives the same pixels wherever the program runs.
//
//   diagram-glyphs FONT_FILE FACE_NAME HEADER SOURCE...
//
// FONT_FILE may hold several faces (a .ttc); FACE_NAME picks one ("AR PL UMing CN"). A
// character of the sources that the face lacks stops the tool, naming it.

#include "numbers/utf8.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The em in pixels: 8.6 points at the pictures' 200 dots per inch, a little under the book's 9.
constexpr float emPixels = 24;

std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The characters beyond ASCII of UTF-8 text, read as the diagrams read their texts; false on
// bytes that are no UTF-8.
bool addCharacters(const std::string& text, std::set<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = varkel::decodeUtf8(text, i);
        if (c == varkel::notUtf8) return false;
        if (c >= 0x80) out.insert(c);
    }
    return true;
}

struct Glyph {
    char32_t code;
    int advance, left, top, width, height;
    std::size_t offset;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: diagram-glyphs FONT_FILE FACE_NAME HEADER SOURCE...\n");
        return 64;
    }
    const std::string font = readAll(argv[1]);
    const auto* data = reinterpret_cast<const unsigned char*>(font.data());
    const int offset =
        font.empty() ? -1 : stbtt_FindMatchingFont(data, argv[2], STBTT_MACSTYLE_NONE);
    stbtt_fontinfo face;
    if (offset < 0 || !stbtt_InitFont(&face, data, offset)) {
        std::fprintf(stderr, "diagram-glyphs: no face \"%s\" in %s\n", argv[2], argv[1]);
        return 1;
    }
    std::set<char32_t> codes;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        codes.insert(c);
    for (int i = 4; i < argc; ++i) {
        const std::string source = readAll(argv[i]);
        if (source.empty() || !addCharacters(source, codes)) {
            std::fprintf(stderr, "diagram-glyphs: %s is empty or not UTF-8\n", argv[i]);
            return 1;
        }
    }

    const float scale = stbtt_ScaleForMappingEmToPixels(&face, emPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face, &ascent, &descent, &gap);
    std::vector<Glyph> glyphs;
    std::vector<unsigned char> coverage;
    for (const char32_t c : codes) {
        const int index = stbtt_FindGlyphIndex(&face, int(c));
        if (index == 0) {
            std::fprintf(stderr, "diagram-glyphs: the face has no U+%04X\n", unsigned(c));
            return 1;
        }
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&face, index, &advance, &bearing);
        stbtt_GetGlyphBitmapBox(&face, index, scale, scale, &x0, &y0, &x1, &y1);
        Glyph g{c, int(std::lround(advance * scale)), x0, y0, x1 - x0, y1 - y0, coverage.size()};
        if (c == U' ' || g.width <= 0 || g.height <= 0) g.width = g.height = 0;
        coverage.resize(coverage.size() + std::size_t(g.width) * std::size_t(g.height));
        if (g.width > 0)
            stbtt_MakeGlyphBitmap(&face, coverage.data() + g.offset, g.width, g.height, g.width,
                                  scale, scale, index);
        glyphs.push_back(g);
    }

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << "// Made by diagram-glyphs from the face " << argv[2]
        << " when the program is built.\n#pragma once\n\n#include <cstdint>\n\n"
           "namespace varkel::diagrams::glyphs {\n\n"
           "inline constexpr int em = "
        << int(emPixels) << ";\ninline constexpr int ascent = " << std::lround(ascent * scale)
        << ";\ninline constexpr int descent = " << std::lround(-descent * scale)
        << ";\n\n// Sorted by code; left and top place the pixels from the pen on the baseline.\n"
           "struct Glyph {\n    char32_t code;\n    std::int16_t advance, left, top, width, "
           "height;\n    std::uint32_t offset;\n};\n\ninline constexpr Glyph all["
        << glyphs.size() << "] = {\n";
    for (const Glyph& g : glyphs)
        out << "    {" << std::uint32_t(g.code) << ", " << g.advance << ", " << g.left << ", "
            << g.top << ", " << g.width << ", " << g.height << ", " << g.offset << "},\n";
    out << "};\n\n// Each glyph's rows, 0 blank to 255 inked.\ninline constexpr std::uint8_t "
           "coverage["
        << (coverage.empty() ? 1 : coverage.size()) << "] = {";
    for (std::size_t i = 0; i < coverage.size(); ++i)
        out << (i % 32 == 0 ? "\n" : "") << int(coverage[i]) << ',';
    out << "\n};\n\n} // namespace varkel::diagrams::glyphs\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "diagram-glyphs: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
