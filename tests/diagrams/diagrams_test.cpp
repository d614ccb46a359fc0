#include "diagrams/draw.h"
#include "diagrams/pictures.h"
#include "diagrams/png.h"
#include "diagrams/strips.h"

#include "book_moments.h"
#include "golden_args.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace varkel::diagrams {
namespace {

using design::Direction;
using design::LoadCase;
using design::Position;

RunOutput run(const testing::GoldenCase& c) {
    RunResult r = runCalculation(c.fields, "2026-12-21 9:05:07", c.options);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    return std::move(*r);
}

std::string caseName(const std::filesystem::path& args) {
    return args.stem().string();
}

// Every headline moment of section 五 stands on exactly one strip: of its direction and load
// case, at the support or in the span as its position says.
TEST(StripShapes, HoldEveryHeadlineMomentOnceWhereItsPositionSays) {
    for (const design::HeadlineMoment& m : design::headlineMoments()) {
        int found = 0;
        for (const StripShape& s : stripShapes()) {
            if (s.wallCase != m.wallCase) continue;
            const bool support = s.support == m.symbol, span = s.span == m.symbol;
            if (!support && !span) continue;
            ++found;
            EXPECT_EQ(s.direction, m.direction) << m.symbol;
            EXPECT_EQ(s.loadCase, m.loadCase) << m.symbol;
            EXPECT_EQ(support, m.position == Position::Support) << m.symbol;
        }
        EXPECT_EQ(found, 1) << m.symbol;
    }
    for (const StripShape& s : stripShapes())
        for (const std::string_view symbol : {s.support, s.span}) {
            if (symbol.empty()) continue;
            EXPECT_NE(design::headlineMoment(s.wallCase, symbol), nullptr);
        }
}

struct Drawn {
    std::string symbol, text;
    Direction direction;
    LoadCase loadCase;
    friend auto operator<=>(const Drawn&, const Drawn&) = default;
};

std::multiset<Drawn> drawnMoments(const std::vector<Diagram>& diagrams, Wall wall) {
    std::multiset<Drawn> out;
    for (const Diagram& d : diagrams) {
        if (d.wall != wall) continue;
        for (const auto* strips : {&d.horizontal, &d.vertical})
            for (const Strip& s : *strips)
                for (const auto& m : {s.support, s.span})
                    if (m) {
                        out.insert({m->symbol, m->text, s.direction, d.loadCase});
                        EXPECT_EQ(readNumber(m->text), m->value) << m->symbol;
                    }
    }
    return out;
}

std::multiset<Drawn> printedMoments(const testing::BookWall& w) {
    std::multiset<Drawn> out;
    for (const testing::BookMoment& m : w.moments)
        out.insert({m.symbol, m.text, m.direction, m.loadCase});
    return out;
}

std::optional<Diagram::Kind> noteKind(const std::vector<Diagram>& diagrams, Wall wall) {
    for (const Diagram& d : diagrams)
        if (d.wall == wall && d.kind != Diagram::Kind::Strips) return d.kind;
    return std::nullopt;
}

// What the diagrams draw is what section 五 prints, every moment with its text, direction and
// load case, wall by wall, read from each golden book's lines.
TEST(MomentDiagrams, DrawEveryMomentOfEveryGoldenBookAsItIsPrinted) {
    for (const auto& args : testing::goldenCases()) {
        const RunOutput r = run(testing::goldenCase(args));
        const testing::BookWalls book = testing::bookWalls(testing::utf8Lines(r.book));
        const std::vector<Diagram> diagrams = momentDiagrams(r);
        const std::string name = caseName(args);
        EXPECT_EQ(drawnMoments(diagrams, Wall::H), printedMoments(book.H)) << name;
        EXPECT_EQ(drawnMoments(diagrams, Wall::B), printedMoments(book.B)) << name;
        // A B wall that the book refers to the H wall is sent to the H wall's diagrams, or,
        // when the H wall has none, has none either.
        EXPECT_EQ(noteKind(diagrams, Wall::B) == Diagram::Kind::RefersToH,
                  book.B.refersToH && !book.H.moments.empty())
            << name;
        EXPECT_EQ(noteKind(diagrams, Wall::B) == Diagram::Kind::NoMoments,
                  book.B.moments.empty() && (!book.B.refersToH || book.H.moments.empty()))
            << name;
        EXPECT_EQ(noteKind(diagrams, Wall::H) == Diagram::Kind::NoMoments, book.H.moments.empty())
            << name;
        // H边 first, each wall's external case before the inside water's.
        for (std::size_t i = 1; i < diagrams.size(); ++i)
            EXPECT_TRUE(diagrams[i - 1].wall < diagrams[i].wall ||
                        (diagrams[i - 1].wall == diagrams[i].wall &&
                         diagrams[i - 1].loadCase < diagrams[i].loadCase))
                << name;
    }
}

// With section 六, each face's governing moment is marked on its strip in the diagram of its load
// case, as the section names it; without it nothing is marked.
TEST(MomentDiagrams, MarkEachFacesGoverningMomentAsSectionSixNamesIt) {
    int designed = 0;
    for (const auto& args : testing::goldenCases()) {
        const RunOutput r = run(testing::goldenCase(args));
        std::vector<testing::BookFace> marked;
        for (const Diagram& d : momentDiagrams(r))
            for (const auto* strips : {&d.horizontal, &d.vertical})
                for (const Strip& s : *strips)
                    for (const auto& m : {s.support, s.span})
                        if (m && m->governs)
                            marked.push_back(
                                {d.wall, s.direction, *m->governs, m->symbol, d.loadCase});
        std::vector<testing::BookFace> named = testing::bookFaces(testing::utf8Lines(r.book));
        std::sort(marked.begin(), marked.end());
        std::sort(named.begin(), named.end());
        EXPECT_EQ(marked, named) << caseName(args);
        if (!named.empty()) ++designed;
    }
    EXPECT_EQ(designed, 3);
}

// The default pool by hand: a covered two-way H wall, and a B wall of the same length.
TEST(MomentDiagrams, GiveTheDefaultPoolsStripsByHand) {
    const std::vector<Diagram> d = momentDiagrams(run({}));
    ASSERT_EQ(d.size(), 3u);
    struct Want {
        LoadCase loadCase;
        const char *hSupport, *hSpan, *vSupport, *vSpan;
    };
    const Want want[] = {
        {LoadCase::External, "Mx0=-5.98", "Mx=1.93", "My0=-7.02", "My=2.72"},
        {LoadCase::InsideWater, "Mx315w=-4.14", "Mx312w=1.38", "Mx316w=-5.52", "Mx314w=1.93"}};
    const auto text = [](const std::optional<StripMoment>& m) {
        return m ? m->symbol + "=" + m->text : std::string("none");
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].kind, Diagram::Kind::Strips);
        EXPECT_EQ(d[i].wall, Wall::H);
        EXPECT_EQ(d[i].loadCase, want[i].loadCase);
        ASSERT_EQ(d[i].horizontal.size(), 1u);
        ASSERT_EQ(d[i].vertical.size(), 1u);
        EXPECT_EQ(d[i].horizontal[0].ends, Ends::BothFixed);
        EXPECT_EQ(d[i].vertical[0].ends, Ends::FixedBottomHeldTop);
        EXPECT_EQ(text(d[i].horizontal[0].support), want[i].hSupport);
        EXPECT_EQ(text(d[i].horizontal[0].span), want[i].hSpan);
        EXPECT_EQ(text(d[i].vertical[0].support), want[i].vSupport);
        EXPECT_EQ(text(d[i].vertical[0].span), want[i].vSpan);
    }
    EXPECT_EQ(d[2].kind, Diagram::Kind::RefersToH);
    EXPECT_EQ(d[2].wall, Wall::B);
}

struct CurveCase {
    const char* name;
    Ends ends;
    std::optional<double> support, span;
    double spanAt; // where the span moment stands
};

Strip strip(const CurveCase& c) {
    Strip s;
    s.ends = c.ends;
    if (c.support) s.support = StripMoment{"S", "", *c.support, Position::Support, {}};
    if (c.span) s.span = StripMoment{"P", "", *c.span, Position::Span, {}};
    return s;
}

// Each curve goes through the printed values: the support moment at the fixed ends, the span
// moment where its vertex stands, nothing at a vertical strip's top.
TEST(StripCurve, PassesThroughThePrintedMomentsWithTheShapeOfAUniformLoad) {
    const CurveCase cases[] = {
        {"fixed both ends", Ends::BothFixed, -5.98, 1.93, 0.5},
        {"fixed both ends, signs as the deep wall", Ends::BothFixed, 1.24, -2.5, 0.5},
        // Vertex where the arms' heights part the strip as their square roots: 9 and 4.
        {"held top", Ends::FixedBottomHeldTop, -5, 4, 0.6},
        {"free top", Ends::FixedBottomFreeTop, -8.14, 1.94, 0},
        {"span not beyond both ends", Ends::FixedBottomFreeTop, 0.24, -1.7, 0},
        {"span beside a support of its sign", Ends::FixedBottomHeldTop, 3, 1, 0.5},
        {"cantilever", Ends::FixedBottomFreeTop, -854, std::nullopt, 0},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StripCurve curve = StripCurve::of(strip(c));
        EXPECT_DOUBLE_EQ(curve.at(0), c.support.value_or(0));
        if (c.ends == Ends::BothFixed) {
            EXPECT_DOUBLE_EQ(curve.at(1), c.support.value_or(0));
        } else {
            EXPECT_NEAR(curve.at(1), 0, 1e-12);
        }
        if (!c.span) {
            EXPECT_DOUBLE_EQ(curve.at(0.5), *c.support * 0.25); // (1 - t)², free at the top
            continue;
        }
        if (c.spanAt > 0) {
            EXPECT_DOUBLE_EQ(curve.spanAt, c.spanAt);
        }
        EXPECT_NEAR(curve.at(curve.spanAt), *c.span, 1e-12);
        // A parabola: equal steps have equal second differences.
        const double h = 0.125;
        const double d2 = curve.at(0.5) - 2 * curve.at(0.375) + curve.at(0.25);
        EXPECT_NEAR(curve.at(0.75) - 2 * curve.at(0.625) + curve.at(0.5), d2, 1e-9);
        EXPECT_NE(d2 / (h * h), 0);
    }
}

// The pictures stand after section 五: the line before them is its last, the next one the
// blank line before the heading of section 六 or the closing's first blank line.
TEST(MomentPictures, StandAfterSectionFiveInEveryGoldenBook) {
    for (const auto& args : testing::goldenCases()) {
        const testing::GoldenCase c = testing::goldenCase(args);
        const RunOutput r = run(c);
        const std::vector<std::string> lines = r.lines();
        const std::size_t at = linesBeforePictures(r);
        ASSERT_GT(at, 0u);
        ASSERT_LT(at, lines.size());
        EXPECT_NE(
            std::find(lines.begin(), lines.begin() + std::ptrdiff_t(at), "    五.内 力 计 算"),
            lines.begin() + std::ptrdiff_t(at))
            << caseName(args);
        if (c.options.sectionSix) {
            EXPECT_EQ(lines[at].find_first_not_of(' '), std::string::npos) << caseName(args);
            EXPECT_TRUE(lines[at + 1].starts_with("    六.")) << caseName(args);
        } else {
            EXPECT_EQ(at, lines.size() - 3) << caseName(args);
        }
        EXPECT_NE(lines[at - 1].find_first_not_of(' '), std::string::npos) << caseName(args);
    }
}

struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> pixels;
};

Decoded decode(const std::string& png) {
    Decoded d;
    unsigned char* p = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                             int(png.size()), &d.width, &d.height, &d.channels, 0);
    if (!p) return d;
    d.pixels.assign(p, p + std::size_t(d.width) * std::size_t(d.height) * std::size_t(d.channels));
    stbi_image_free(p);
    return d;
}

// Each picture is a gray PNG of its drawing's pixels, as wide as every other, and drawing the
// same run again gives the same bytes. The pictures of every golden book are kept in the build
// folder for a person to look at.
TEST(MomentPictures, AreGrayPngsOfTheirDrawingsTheSameEachTime) {
    const std::filesystem::path kept = VARKEL_PICTURES_DIR;
    std::filesystem::create_directories(kept);
    for (const auto& args : testing::goldenCases()) {
        const RunOutput r = run(testing::goldenCase(args));
        const std::vector<Diagram> diagrams = momentDiagrams(r);
        const std::vector<Picture> pictures = momentPictures(r);
        ASSERT_EQ(pictures.size(), diagrams.size());
        EXPECT_EQ(momentPictures(r).front().png, pictures.front().png);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Image image = drawDiagram(diagrams[i]);
            const Decoded png = decode(pictures[i].png);
            EXPECT_EQ(png.channels, 1);
            EXPECT_EQ(png.width, pictureWidth);
            EXPECT_EQ(pictures[i].width, image.width);
            EXPECT_EQ(pictures[i].height, image.height);
            EXPECT_EQ(png.height, image.height);
            EXPECT_TRUE(png.pixels == image.pixels) << caseName(args) << " picture " << i;
            // Ink on the page: the title at least.
            EXPECT_LT(*std::min_element(image.pixels.begin(), image.pixels.end()), 64);
            std::ofstream(kept / (caseName(args) + "-" + std::to_string(i + 1) + ".png"),
                          std::ios::binary)
                << pictures[i].png;
        }
    }
}

// A vertical strip's moment whose label is wider than the room beyond its point on the curve
// (a pool near the fields' bounds prints moments of seven digits): the label stands clear of the
// curve, across the wall from it, rather than over it. The same strip with that moment's text
// short draws the same curve, wall, fill and other label, so wherever the wide label darkens
// the picture, the picture with the short one must be blank paper.
TEST(MomentPictures, SetAVerticalLabelTooWideForItsSideAcrossTheWall) {
    const struct {
        const char* name;
        Ends ends;
        double support, span;
        const char *supportText, *spanText;
        bool wideSupport; // else the span's text is the wide one
    } cases[] = {
        {"support to the left", Ends::FixedBottomHeldTop, -2400000, 720000, "-2400000", "720000",
         true},
        {"span to the right", Ends::FixedBottomHeldTop, -4000000, 3600000, "-4000000", "3600000",
         false},
        {"span to the left", Ends::FixedBottomFreeTop, 240000, -4150000, "240000", "-4150000",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = [&](bool wide) {
            Strip s;
            s.direction = Direction::Vertical;
            s.ends = c.ends;
            const char* support = wide || !c.wideSupport ? c.supportText : "1";
            const char* span = wide || c.wideSupport ? c.spanText : "1";
            s.support = StripMoment{"Mx316w", support, c.support, Position::Support, {}};
            s.span = StripMoment{"Mx314w", span, c.span, Position::Span, {}};
            Diagram d;
            d.vertical.push_back(s);
            return drawDiagram(d);
        };
        const Image wide = drawn(true), narrow = drawn(false);
        ASSERT_EQ(wide.pixels.size(), narrow.pixels.size());
        int inked = 0, overDrawing = 0;
        for (std::size_t i = 0; i < wide.pixels.size(); ++i) {
            if (wide.pixels[i] >= narrow.pixels[i]) continue;
            ++inked;
            if (narrow.pixels[i] != 255) ++overDrawing; // not white
        }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(overDrawing, 0);
    }
}

// A 3 x 2 picture of 4-bit gray, byte for byte: an odd width leaves the last low nibble empty.
TEST(EncodePng, FramesSixteenGraysWithTheirResolution) {
    const std::string png = encodePng({3, 2, {0, 17, 255, 34, 51, 68}}, 200);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // IHDR: 3 x 2, 4-bit gray, then its CRC.
    EXPECT_EQ(png.substr(8, 25), std::string("\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02\x04\0\0\0\0"
                                             "\x7d\xef\xd4\xc7",
                                             25));
    // pHYs: 7874 dots per metre both ways.
    EXPECT_EQ(png.substr(33, 21), std::string("\0\0\0\x09pHYs\0\0\x1e\xc2\0\0\x1e\xc2\x01"
                                              "\x6e\xd0\x75\x3e",
                                              21));
    EXPECT_TRUE(png.ends_with(std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)));
    const Decoded d = decode(png);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{0, 17, 255, 34, 51, 68}));
}

TEST(EncodePng, GivesNothingForPixelsItCannotHold) {
    EXPECT_EQ(encodePng({}, 200), "");
    EXPECT_EQ(encodePng({2, 2, std::vector<std::uint8_t>(3, 0)}, 200), ""); // too few
    EXPECT_EQ(encodePng({1, 1, {16}}, 200), "");                            // no gray of 16
}

} // namespace
} // namespace varkel::diagrams
