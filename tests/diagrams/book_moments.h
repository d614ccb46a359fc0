// The moments of a golden book's section 五 as its lines print them, read without section 五's
// code: each wall's headline moments with their printed text, the direction the words before
// them name and the load case whose block they stand in.
#pragma once

#include "design/moments.h"
#include "golden_args.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace varkel::testing {

struct BookMoment {
    std::string symbol;
    std::string text; // without the blanks of its width
    design::Direction direction;
    design::LoadCase loadCase;
};

struct BookWall {
    bool refersToH = false;
    std::vector<BookMoment> moments;
};

struct BookWalls {
    BookWall H, B;
};

// The GBK book as UTF-8 lines without their CR LF.
inline std::vector<std::string> utf8Lines(const std::string& gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    std::string out(gbk.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(gbk.data());
    std::size_t inLeft = gbk.size(), outLeft = out.size();
    char* to = out.data();
    const std::size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    EXPECT_NE(r, static_cast<std::size_t>(-1));
    out.resize(out.size() - outLeft);
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(out.substr(at, end - at));
    return lines;
}

inline std::string withoutBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : s.substr(first, s.find_last_not_of(' ') + 1 - first);
}

inline BookWalls bookWalls(const std::vector<std::string>& lines) {
    BookWalls walls;
    BookWall* wall = nullptr;
    design::LoadCase loadCase = design::LoadCase::External;
    std::optional<design::Direction> strip;
    const std::regex headline(R"(弯\s*矩\s*(M[0-9A-Za-z]+)\s*=)");
    const auto has = [](const std::string& line, const char* what) {
        return line.find(what) != std::string::npos;
    };
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "    五.内 力 计 算")
        ++i;
    for (; i < lines.size() && !lines[i].starts_with("    六."); ++i) {
        const std::string& line = lines[i];
        if (has(line, "(H边)池壁内力") || has(line, "(B边)池壁内力") || has(line, "由于B边")) {
            wall = has(line, "(H边)") ? &walls.H : &walls.B;
            loadCase = design::LoadCase::External;
            strip.reset();
        }
        if (has(line, "参见H边") || has(line, "同H边")) walls.B.refersToH = true;
        if (!wall) continue;
        if (has(line, "池内水压力作用下")) loadCase = design::LoadCase::InsideWater;
        if (has(line, "水平单向板")) strip = design::Direction::Horizontal;
        if (has(line, "竖向单向板")) strip = design::Direction::Vertical;
        std::smatch m;
        if (!std::regex_search(line, m, headline)) continue;
        std::size_t at = i;
        while (at < lines.size() && !lines[at].ends_with("(KN-m)"))
            ++at;
        EXPECT_LE(at, i + 2) << line;
        if (at >= lines.size()) break;
        const std::string& result = lines[at];
        const std::string text = result.substr(result.rfind('=') + 1);
        const std::string words = m.prefix().str();
        design::Direction d = strip.value_or(design::Direction::Horizontal);
        if (has(words, "水平方向") || has(words, "自由边") || has(words, "角隅"))
            d = design::Direction::Horizontal;
        else if (has(words, "竖直方向"))
            d = design::Direction::Vertical;
        wall->moments.push_back(
            {m[1], withoutBlanks(text.substr(0, text.size() - 6)), d, loadCase});
    }
    return walls;
}

// A face's governing moment as section 六 names it: "(1)外侧：Mx0，池外（土、水）压力作用下的…".
struct BookFace {
    design::Wall wall;
    design::Direction direction;
    design::Face face;
    std::string symbol;
    design::LoadCase loadCase;
    friend auto operator<=>(const BookFace&, const BookFace&) = default;
};

inline std::vector<BookFace> bookFaces(const std::vector<std::string>& lines) {
    std::vector<BookFace> faces;
    const std::regex named(R"(^ *\(\d\)(外侧|内侧)：(M[0-9A-Za-z]+)，(池内水压力)?)");
    std::size_t i = 0;
    while (i < lines.size() && !lines[i].starts_with("    六."))
        ++i;
    design::Wall wall = design::Wall::H;
    design::Direction direction = design::Direction::Horizontal;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("(H边)池壁配筋") != std::string::npos) wall = design::Wall::H;
        if (line.find("(B边)池壁配筋") != std::string::npos) wall = design::Wall::B;
        if (line.find("水平向钢筋（") != std::string::npos)
            direction = design::Direction::Horizontal;
        if (line.find("竖向钢筋（") != std::string::npos) direction = design::Direction::Vertical;
        std::smatch m;
        if (!std::regex_search(line, m, named)) continue;
        faces.push_back(
            {wall, direction, m[1] == "外侧" ? design::Face::Outside : design::Face::Inside, m[2],
             m[3].matched ? design::LoadCase::InsideWater : design::LoadCase::External});
    }
    return faces;
}

} // namespace varkel::testing
