#include "wall_run.h"

#include <gtest/gtest.h>

#include <string>

namespace varkel::walls::runs {
namespace {

const std::string hDeep = "     由于 H / H0 < 0.5";
const std::string bDeep = "     由于 B / H0 < 0.5";
const std::string hTwoWay = "     由于 0.5≤ H / H0 ≤ 2";
const std::string bTwoWay = "     由于 0.5≤ B / H0 ≤ 2";
const std::string hCantilever = "     由于  H / H0 > 2";
const std::string bCantilever = "     由于  B / H0 > 2";
const std::string hOpenDeep = "     由于  H / H0 < 0.5";
const std::string hOpenTwoWay = "     由于 0.5≤ H / H0 ≤ 3";
const std::string bOpenTwoWay = "     由于 0.5≤ B / H0 ≤ 3";
const std::string hOpenCantilever = "     由于  H / H0 > 3";
const std::string bOpenCantilever = "     由于  B / H0 > 3";
const std::string bOpenSameText = "      同H边,计算从略。";
const std::string& sameLength = sameLengthLine;
const std::string& sameHeight = sameHeightLine;

// The lines that show which case wrote which wall, in report order: wall headers, ratio lines,
// and the lines that give the reason or say the wall is not written out again.
Lines caseLines(const Lines& section) {
    Lines out;
    for (const std::string& l : section)
        if (l == hHeader || l == bHeader || startsWith(l, "     H / H0 =") ||
            startsWith(l, "     B / H0 =") || startsWith(l, "        B / H0 =") ||
            startsWith(l, "     由于") || l == bOpenSameText)
            out.push_back(l);
    return out;
}

TEST(SectionFive, OpensDirectlyAfterSectionFour) {
    const RunResult r = runCalculation(Fields{}, "d");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const Lines& lines = r->lines();
    const auto title = std::find(lines.begin(), lines.end(), sectionFiveTitle);
    ASSERT_NE(title, lines.end());
    ASSERT_GE(title - lines.begin(), 2);
    EXPECT_EQ(*(title - 1), "  ");
    EXPECT_EQ(*(title - 2), "                     = 24.25(KN/m^2)");
}

TEST(SectionFive, EachWallIsWrittenByTheCaseOfItsFullRatio) {
    struct Case {
        const char* what;
        Fields f;
        Lines expected;
    };
    const Case cases[] = {
        {"H / H0 exactly 0.5 is two-way",
         fields({{"H", "3000"}, {"B", "6000"}, {"H0", "6000"}}),
         {hHeader, "     H / H0 =3000 /6000=0.5", hTwoWay, bHeader, "     B / H0 =6000 /6000=1  ",
          bTwoWay}},
        {"H / H0 exactly 2 is two-way",
         fields({{"H", "6000"}, {"B", "3000"}, {"H0", "3000"}}),
         {hHeader, "     H / H0 =6000 /3000=2  ", hTwoWay, bHeader, "     B / H0 =3000 /3000=1  ",
          bTwoWay}},
        {"H / H0 = 2.04 prints 2.0 and is a cantilever, after the two-way B wall",
         fields({{"H", "5100"}, {"B", "2500"}, {"H0", "2500"}}),
         {bHeader, "     B / H0 =2500 /2500=1  ", bTwoWay, hHeader, "     H / H0 =5100 /2500=2.0",
          hCantilever}},
        {"H / H0 = 0.4999 prints 0.4 and is deep",
         fields({{"H", "4999"}, {"B", "10000"}, {"H0", "10000"}}),
         {hHeader, "     H / H0 =4999 /10000=0.4", hDeep, bHeader, "     B / H0 =10000 /10000=1  ",
          bTwoWay}},
        {"a two-way B wall comes before a cantilever H wall",
         fields({{"H", "7500"}, {"B", "4500"}, {"H0", "3000"}}),
         {bHeader, "     B / H0 =4500 /3000=1.5", bTwoWay, hHeader, "     H / H0 =7500 /3000=2.5",
          hCantilever}},
        {"a deep B wall comes before a cantilever H wall",
         fields({{"H", "10000"}, {"B", "1000"}, {"H0", "4000"}}),
         {bHeader, "     B / H0 =1000 /4000=0.2", bDeep, hHeader, "     H / H0 =10000 /4000=2.5",
          hCantilever}},
        {"a cantilever B wall beside a two-way H wall is written in full",
         fields({{"H", "4000"}, {"B", "9000"}, {"H0", "4000"}}),
         {hHeader, "     H / H0 =4000 /4000=1  ", hTwoWay, bHeader, "     B / H0 =9000 /4000=2.2",
          bCantilever}},
        {"two cantilevers: the B wall is only the same-height line",
         fields({{"H", "9000"}, {"B", "7500"}, {"H0", "3000"}}),
         {hHeader, "     H / H0 =9000 /3000=3  ", hCantilever, sameHeight}},
        {"two deep walls with equal texts",
         fields({{"H", "3000"}, {"B", "3000"}, {"H0", "10000"}}),
         {hHeader, "     H / H0 =3000 /10000=0.3", hDeep, bHeader, sameLength}},
        {"two deep walls, 3000 and 3000.0",
         fields({{"H", "3000"}, {"B", "3000.0"}, {"H0", "10000"}}),
         {hHeader, "     H / H0 =3000 /10000=0.3", hDeep, bHeader, "     B / H0 =3000.0 /10000=0.3",
          bDeep}},
        {"two two-way walls with equal texts",
         Fields{},
         {hHeader, "     H / H0 =3000 /2400=1.2", hTwoWay, bHeader, sameLength}},
        {"two two-way walls, 6000 and 6000.0",
         fields({{"H", "6000"}, {"B", "6000.0"}, {"H0", "4000"}}),
         {hHeader, "     H / H0 =6000 /4000=1.5", hTwoWay, bHeader, "     B / H0 =6000.0 /4000=1.5",
          bTwoWay}},
        {"a top slab however thin makes a covered pool",
         fields({{"h2", "0.001"}}),
         {hHeader, "     H / H0 =3000 /2400=1.2", hTwoWay, bHeader, sameLength}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caseLines(sectionFive(c.f)), c.expected) << c.what;
}

TEST(SectionFive, EachWallOfAnOpenPoolIsWrittenByTheCaseOfItsFullRatio) {
    struct Case {
        const char* what;
        Fields f;
        Lines expected;
    };
    const Case cases[] = {
        {"H / H0 exactly 3 is two-way",
         fields({{"h2", "0"}, {"H", "9000"}, {"B", "3000"}, {"H0", "3000"}}),
         {hHeader, "     H / H0 =9000 /3000=3  ", hOpenTwoWay, bHeader,
          "     B / H0 =3000 /3000=1  ", bOpenTwoWay}},
        {"H / H0 = 2.5 is still two-way",
         fields({{"h2", "0"}, {"H", "7500"}, {"B", "3000"}, {"H0", "3000"}}),
         {hHeader, "     H / H0 =7500 /3000=2.5", hOpenTwoWay, bHeader,
          "     B / H0 =3000 /3000=1  ", bOpenTwoWay}},
        {"just above 3 is a cantilever, after the two-way B wall",
         fields({{"h2", "0"}, {"H", "9001"}, {"B", "3000"}, {"H0", "3000"}}),
         {bHeader, "     B / H0 =3000 /3000=1  ", bOpenTwoWay, hHeader,
          "     H / H0 =9001 /3000=3.0", hOpenCantilever}},
        {"H / H0 exactly 0.5 is two-way",
         fields({{"h2", "0"}, {"H", "1500"}, {"B", "3000"}, {"H0", "3000"}}),
         {hHeader, "     H / H0 =1500 /3000=0.5", hOpenTwoWay, bHeader,
          "     B / H0 =3000 /3000=1  ", bOpenTwoWay}},
        {"just below 0.5 is the deep-wall note",
         fields({{"h2", "0"}, {"H", "1499"}, {"B", "3000"}, {"H0", "3000"}}),
         {hHeader, "     H / H0 =1499 /3000=0.4", hOpenDeep, bHeader, "     B / H0 =3000 /3000=1  ",
          bOpenTwoWay}},
        {"two deep walls with equal texts",
         fields({{"h2", "0"}, {"H", "3000"}, {"B", "3000"}, {"H0", "7000"}}),
         {hHeader, "     H / H0 =3000 /7000=0.4", hOpenDeep, bHeader, bOpenSameText}},
        {"two deep walls, 3000 and 3000.0",
         fields({{"h2", "0"}, {"H", "3000"}, {"B", "3000.0"}, {"H0", "7000"}}),
         {hHeader, "     H / H0 =3000 /7000=0.4", hOpenDeep, bHeader,
          "        B / H0 =3000.0 /7000=0.4", "     由于 B / H0 < 0.5"}},
        {"two two-way walls with equal texts",
         fields({{"h2", "0"}}),
         {hHeader, "     H / H0 =3000 /2400=1.2", hOpenTwoWay, bHeader, sameLength}},
        {"two two-way walls, 6000 and 6000.0",
         fields({{"h2", "0"}, {"H", "6000.0"}, {"B", "6000"}, {"H0", "4000"}}),
         {hHeader, "     H / H0 =6000.0 /4000=1.5", hOpenTwoWay, bHeader,
          "     B / H0 =6000 /4000=1.5", bOpenTwoWay}},
        {"two cantilevers of different texts: the B wall is only the same-height line",
         fields({{"h2", "0"}, {"H", "12000"}, {"B", "11000"}, {"H0", "3000"}}),
         {hHeader, "     H / H0 =12000 /3000=4  ", hOpenCantilever, sameHeight}},
        {"a B wall longer than H is a cantilever written in full",
         fields({{"h2", "0"}, {"H", "4000"}, {"B", "12000"}, {"H0", "3600"}}),
         {hHeader, "     H / H0 =4000 /3600=1.1", hOpenTwoWay, bHeader,
          "     B / H0 =12000 /3600=3.3", bOpenCantilever}},
        {"a deep B wall comes before a cantilever H wall",
         fields({{"h2", "0"}, {"H", "12000"}, {"B", "1000"}, {"H0", "3000"}}),
         {bHeader, "        B / H0 =1000 /3000=0.3", "     由于 B / H0 < 0.5", hHeader,
          "     H / H0 =12000 /3000=4  ", hOpenCantilever}},
        {"0.0 in h2 is an open pool",
         fields({{"h2", "0.0"}}),
         {hHeader, "     H / H0 =3000 /2400=1.2", hOpenTwoWay, bHeader, sameLength}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caseLines(sectionFive(c.f)), c.expected) << c.what;
}

TEST(SectionFive, DeepWallNotesOfAnOpenPool) {
    const Lines section =
        sectionFive(fields({{"h2", "0"}, {"H", "3000"}, {"B", "3000.0"}, {"H0", "7000"}}));
    const Lines expected = {
        sectionFiveTitle,
        hHeader,
        "     H / H0 =3000 /7000=0.4",
        "     由于  H / H0 < 0.5",
        "     底部2H高度内按三边固定顶边自由、以上部分按水平单向板计算",
        "     此类情况比较少见，可以参考四边支承的深池，计算从略",
        bHeader,
        "        B / H0 =3000.0 /7000=0.4",
        "     由于 B / H0 < 0.5",
        "        底部2H高度内按三边固定顶边自由、以上部分按水平单向板计算",
        "        此类情况比较少见，可以参考四边支承的深池，计算从略。",
    };
    EXPECT_EQ(section, expected);
}

TEST(SectionFive, SameHeightLineFollowsTheHCantileverDirectly) {
    const Lines section = sectionFive(fields({{"H", "9000"}, {"B", "7500"}, {"H0", "3000"}}));
    ASSERT_GE(section.size(), 2u);
    EXPECT_EQ(section.back(), sameHeight);
    EXPECT_TRUE(startsWith(section[section.size() - 2], "                          = "));
    EXPECT_EQ(section[section.size() - 3], "                          = -0.035 * 30  *  3  ^ 2");
}

// The cantilever quantities are computed in every run, so their zero divisors stop runs of any
// pool whose fields lie in their ranges. No report comes out of such a run.
TEST(SectionFive, ZeroDivisorsOfTheWallsStopTheRunWithoutAReport) {
    const std::string fieldH = fieldTitle(*findField("H"));
    struct Case {
        const char* what;
        Fields f;
        std::string names;
    };
    const Case cases[] = {
        // φ just below 90°: tan²(45° - φ/2) is so small that Pt1 is cut to 0.
        {"Pt1 reads as 0", fields({{"D1", "89.9999"}, {"Hd", "0"}}), "Pt1"},
        {"Pt1 reads as 0, open pool", fields({{"D1", "89.9999"}, {"Hd", "0"}, {"h2", "0"}}), "Pt1"},
        // A wall a millimetre high under a heavy load: Pt2 and Pt1 read as one number.
        {"U reads as 1", fields({{"P1", "1000"}, {"ht", "14"}, {"H0", "1"}, {"Hd", "0"}}), "1 - U"},
        {"U reads as 1, open pool",
         fields({{"P1", "1000"}, {"ht", "56"}, {"H0", "1"}, {"Hd", "0"}, {"h2", "0"}}), "1 - U"},
        // The smallest length there is: H * 6 / 1000 is 0.
        {"H * 6 / 1000 is 0", fields({{"H", "4.9e-324"}}), fieldH},
        {"H * 6 / 1000 is 0, open pool", fields({{"H", "4.9e-324"}, {"h2", "0"}}), fieldH},
        {"B the smallest length beside a deep H wall", fields({{"B", "4.9e-324"}, {"H0", "10000"}}),
         "Msz"},
    };
    for (const Case& c : cases) {
        const RunResult r = runCalculation(c.f, "d");
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error().message.rfind("计算中断：", 0), 0u)
            << c.what << ": " << r.error().message;
        EXPECT_NE(r.error().message.find(c.names), std::string::npos)
            << c.what << ": " << r.error().message;
    }
}

} // namespace
} // namespace varkel::walls::runs

namespace varkel::walls::runs {
namespace {

struct MomentsCase {
    const char* what;
    Fields f;
    WallCase hCase, bCase;
    std::vector<std::string> H, B; // the symbols of each wall's results, in book order
    bool bRefersToH;
    bool hNone, bNone; // the block prints no moments at all
};

std::vector<std::string> symbols(const WallMoments& w) {
    std::vector<std::string> out;
    for (const Moment& m : w.moments)
        out.emplace_back(m.name);
    return out;
}

const std::vector<std::string> twoWay{"Mx",     "My",     "Mx0",    "My0",
                                      "Mx312w", "Mx314w", "Mx315w", "Mx316w"};
const std::vector<std::string> deep{"Ms",    "Msz",   "Mx401", "Mx402",
                                    "Mx403", "Mx404", "Mx405", "Mx406"};
const std::vector<std::string> cantilever{"Mn1", "Mn2", "Mj1", "Mw1", "Mw2", "Mj2"};
const std::vector<std::string> openTwoWay{"Mx",     "My",     "Mzx",    "Mzy",
                                          "Mz0",    "Mx0",    "Mx301w", "Mx302w",
                                          "Mx303w", "Mx304w", "Mx305w", "Mx306w"};
const std::vector<std::string> openCantilever{"Mn2", "Mj1", "Mw2", "Mj2"};

// What section 六 gets of each wall: the moments printed as results, never the parts of a
// sum, whether the B wall only refers to the H wall, and whether a wall prints no moments.
TEST(SectionFive, KeepsEachWallsResultsForTheSectionsAfterIt) {
    using C = WallCase;
    const MomentsCase cases[] = {
        {"two-way walls of one text",
         Fields{},
         C::TwoWay,
         C::TwoWay,
         twoWay,
         {},
         true,
         false,
         false},
        {"two-way walls, 6000 and 6000.0", fields({{"H", "6000"}, {"B", "6000.0"}, {"H0", "4000"}}),
         C::TwoWay, C::TwoWay, twoWay, twoWay, false, false, false},
        {"deep walls", fields({{"H", "1100"}, {"B", "1000"}, {"H0", "2400"}}), C::Deep, C::Deep,
         deep, deep, false, false, false},
        {"deep walls of one text",
         fields({{"H", "3000"}, {"B", "3000"}, {"H0", "10000"}}),
         C::Deep,
         C::Deep,
         deep,
         {},
         true,
         false,
         false},
        {"two cantilevers",
         fields({{"H", "10000"}, {"B", "9000"}, {"H0", "4000"}}),
         C::Cantilever,
         C::Cantilever,
         cantilever,
         {},
         true,
         false,
         false},
        {"a cantilever B wall beside a two-way H wall",
         fields({{"H", "4000"}, {"B", "9000"}, {"H0", "4000"}}), C::TwoWay, C::Cantilever, twoWay,
         cantilever, false, false, false},
        {"open two-way walls", fields({{"h2", "0"}, {"H", "10000"}, {"B", "6000"}, {"H0", "3600"}}),
         C::TwoWay, C::TwoWay, openTwoWay, openTwoWay, false, false, false},
        {"open cantilevers",
         fields({{"h2", "0"}, {"H", "12000"}, {"B", "11000"}, {"H0", "3000"}}),
         C::Cantilever,
         C::Cantilever,
         openCantilever,
         {},
         true,
         false,
         false},
        {"open deep walls of one text",
         fields({{"h2", "0"}, {"H", "3000"}, {"B", "3000"}, {"H0", "7000"}}),
         C::Deep,
         C::Deep,
         {},
         {},
         true,
         true,
         false},
        {"open deep walls, 3000 and 3000.0",
         fields({{"h2", "0"}, {"H", "3000"}, {"B", "3000.0"}, {"H0", "7000"}}),
         C::Deep,
         C::Deep,
         {},
         {},
         false,
         true,
         true},
    };
    for (const MomentsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = runCalculation(c.f, date);
        ASSERT_TRUE(r.ok()) << r.error().message;
        const PrintedMoments& m = r->moments;
        EXPECT_EQ(m.H.wallCase, c.hCase);
        EXPECT_EQ(m.B.wallCase, c.bCase);
        EXPECT_EQ(symbols(m.H), c.H);
        EXPECT_EQ(symbols(m.B), c.B);
        EXPECT_FALSE(m.H.refersToH);
        EXPECT_EQ(m.B.refersToH, c.bRefersToH);
        EXPECT_EQ(m.H.noMoments, c.hNone);
        EXPECT_EQ(m.B.noMoments, c.bNone);
    }
}

// Each moment is the text its line prints, and the value that text reads as.
TEST(SectionFive, KeepsTheResultsAsTheirLinesPrintThem) {
    const RunResult r = runCalculation(Fields{}, date);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const std::pair<const char*, const char*> expected[] = {
        {"Mx", "1.93"},     {"My", "2.72"},     {"Mx0", "-5.98"},    {"My0", "-7.02"},
        {"Mx312w", "1.38"}, {"Mx314w", "1.93"}, {"Mx315w", "-4.14"}, {"Mx316w", "-5.52"},
    };
    const std::vector<Moment>& moments = r->moments.H.moments;
    ASSERT_EQ(moments.size(), std::size(expected));
    for (std::size_t i = 0; i < moments.size(); ++i) {
        EXPECT_EQ(moments[i].name, expected[i].first);
        EXPECT_EQ(moments[i].value.text, expected[i].second);
        EXPECT_EQ(moments[i].value.val, *readNumber(expected[i].second));
    }
}

} // namespace
} // namespace varkel::walls::runs
