// The walls of a golden book as section 五 prints them, read from the book's own lines: each
// wall's case, its headline moments with what the words printed before them say (direction,
// position, load case), and whether it refers to the H wall. Nothing here uses section 五's
// code.
#pragma once

#include "design/moments.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace varkel::design::golden {

// GBK bytes to UTF-8; empty when they are no GBK.
inline std::optional<std::string> gbkToUtf8(const std::string& gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(gbk.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(gbk.data());
    std::size_t inLeft = gbk.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// Whether every character of the UTF-8 text exists in GBK.
inline bool encodesAsGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    return r != static_cast<std::size_t>(-1);
}

inline std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The lines of a golden book, without their CR LF.
inline std::vector<std::string> bookLines(const std::string& name) {
    const auto text = gbkToUtf8(readFile(std::string(VARKEL_GOLDEN_DIR) + "/" + name + ".tmp"));
    EXPECT_TRUE(text) << name;
    std::vector<std::string> lines;
    if (!text) return lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text->find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text->substr(at, end - at));
    return lines;
}

// The text of field `name` in the golden's arguments, or its default.
inline std::string argument(const std::string& golden, const std::string& name,
                            const std::string& otherwise) {
    std::istringstream args(readFile(std::string(VARKEL_GOLDEN_DIR) + "/" + golden + ".args"));
    for (std::string a; std::getline(args, a);)
        if (a.starts_with(name + "=")) return a.substr(name.size() + 1);
    return otherwise;
}

struct Moment {
    std::string symbol;
    std::string text; // the fixed-width text, padding kept
    // From the words printed before it, and the heading of the load case it stands under.
    Direction direction;
    Position position;
    LoadCase loadCase;
};

struct Wall {
    WallMoments::Kind kind = WallMoments::Kind::None;
    std::optional<MomentCase> wallCase;
    std::vector<Moment> moments;
};

struct Walls {
    Wall H, B;
};

// The direction a moment's label names: "水平方向", "竖直方向", a free edge or a corner; the
// strip moments take the direction of the strip their block says it is.
inline Direction labelDirection(const std::string& label, std::optional<Direction> strip) {
    if (label.find("水平方向") != std::string::npos) return Direction::Horizontal;
    if (label.find("竖直方向") != std::string::npos) return Direction::Vertical;
    if (label.find("自由边") != std::string::npos) return Direction::Horizontal;
    if (label.find("角隅") != std::string::npos) return Direction::Horizontal;
    EXPECT_TRUE(strip) << "no direction for " << label;
    return strip.value_or(Direction::Horizontal);
}

// Where a moment's label (the words before its "弯矩") puts it: 支座, 底端, 角隅 (a corner's
// largest moment is at the corner) and 自由边支座 at a support, 跨中, 最大 and 自由边跨中 in the
// span. The labels of the cantilever spread their characters ("底 端 弯 矩"); the deep wall's
// strip names Msz 支座 and Ms 跨中.
inline Position labelPosition(std::string label) {
    std::erase(label, ' ');
    for (const char* support : {"角隅", "支座", "底端"})
        if (label.find(support) != std::string::npos) return Position::Support;
    for (const char* span : {"跨中", "最大"})
        if (label.find(span) != std::string::npos) return Position::Span;
    ADD_FAILURE() << "no position for " << label;
    return Position::Support;
}

// The fixed-width text of a result line: after its last "=" and the blanks that follow it, up
// to "(KN-m)".
inline std::string resultText(const std::string& line) {
    const std::string unit = "(KN-m)";
    const std::size_t eq = line.rfind('=');
    std::size_t from = eq + 1;
    while (line[from] == ' ')
        ++from;
    return line.substr(from, line.size() - unit.size() - from);
}

inline Walls readWalls(const std::string& golden) {
    const std::vector<std::string> lines = bookLines(golden);
    Walls walls;
    Wall* wall = nullptr;
    std::optional<Direction> strip;
    LoadCase loadCase = LoadCase::External; // a block without a case heading
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "    五.内 力 计 算")
        ++i;
    EXPECT_LT(i, lines.size()) << golden;
    const std::regex headline(R"(弯\s*矩\s*(M[0-9A-Za-z]+)\s*=)");
    const auto has = [](const std::string& line, const char* what) {
        return line.find(what) != std::string::npos;
    };
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "    (H边)池壁内力计算" || line == "    (B边)池壁内力计算") {
            wall = line == "    (H边)池壁内力计算" ? &walls.H : &walls.B;
            strip.reset();
            loadCase = LoadCase::External;
            continue;
        }
        if (has(line, "参见H边") || has(line, "同H边")) {
            walls.B.kind = WallMoments::Kind::RefersToH;
            continue;
        }
        if (!wall) continue;
        if (has(line, "故按深池计算")) wall->wallCase = MomentCase::ClosedDeep;
        if (has(line, "/ H0 ≤ 2")) wall->wallCase = MomentCase::ClosedTwoWay;
        if (has(line, "/ H0 ≤ 3")) wall->wallCase = MomentCase::OpenTwoWay;
        if (has(line, "/ H0 > 2")) wall->wallCase = MomentCase::ClosedCantilever;
        if (has(line, "/ H0 > 3")) wall->wallCase = MomentCase::OpenCantilever;
        if (has(line, "水平单向板")) strip = Direction::Horizontal;
        if (has(line, "竖向单向板")) strip = Direction::Vertical;
        if (has(line, "1.池外（土、水）压力作用下池壁内力")) loadCase = LoadCase::External;
        if (has(line, "2.池内水压力作用下池壁内力")) loadCase = LoadCase::InsideWater;
        std::smatch m;
        if (!std::regex_search(line, m, headline)) continue;
        // The result stands on this line, or on the first result line after the formula.
        std::size_t at = i;
        while (at < lines.size() && !lines[at].ends_with("(KN-m)"))
            ++at;
        EXPECT_LE(at, i + 2) << golden << ": " << line;
        if (at >= lines.size()) break;
        wall->kind = WallMoments::Kind::Printed;
        wall->moments.push_back({m[1], resultText(lines[at]),
                                 labelDirection(m.prefix().str(), strip),
                                 labelPosition(m.prefix().str()), loadCase});
    }
    return walls;
}

// Every golden book.
inline const std::vector<std::string>& goldenNames() {
    static const std::vector<std::string> names = {
        "b-cantilever-h-two-way",
        "b-two-way-h-cantilever",
        "b-two-way-shorter-than-h0",
        "both-cantilevers",
        "cantilever-dry",
        "deep-both",
        "deep-ground-water",
        "deep-same-texts-dry",
        "default",
        "no-columns-dry",
        "no-projection-insufficient",
        "open-b-cantilever-longer",
        "open-both-cantilevers",
        "open-deep-6000-texts",
        "open-deep-same-texts",
        "open-h-cantilever-b-two-way",
        "open-pool",
        "open-two-way-ratio-ends",
        "open-two-way-x036",
        "tall-cantilevers-wide-moments",
        "two-way-6000-texts",
        "verdict-ties",
    };
    return names;
}

// A wall as the run would hand it to section 六, with the value section 五 computed for each
// moment taken as the one its text shows: the book does not print the digits its widths cut.
inline WallMoments wallMoments(const Wall& w) {
    if (w.kind != WallMoments::Kind::Printed) return {w.kind, {}, {}};
    std::vector<PrintedMoment> moments;
    for (const Moment& m : w.moments) {
        const double value = std::strtod(m.text.c_str(), nullptr);
        moments.push_back({m.symbol, m.text, value, value});
    }
    return WallMoments::printed(*w.wallCase, std::move(moments));
}

} // namespace varkel::design::golden
