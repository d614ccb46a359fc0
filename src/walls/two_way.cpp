#include "walls/cases.h"

#include "tables/lookup.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varkel::walls {
namespace {

using tables::RowLookup;
using tables::Table;

// One moment of the plate, by the table column its coefficients come from. The symbols name
// the quantities in errors; the B wall's are the same as the H wall's.
struct Column {
    int number;
    int width; // of the moments: the support moments keep their sign in one more character
    std::string_view Sx41, Mx41, Sx31, Mx31, sum, Mx31w;
    std::string_view sumLine, uniformLine, triangularLine, waterLine;
};

constexpr std::array<Column, 4> plateColumns{{
    {2, 4, "Sx412", "Mx412", "Sx312", "Mx312", "Mx", "Mx312w",
     "           ( 1 )水平方向跨中弯矩  Mx = Mx412 + Mx312 = ", "                Mx412 =",
     "                Mx312 =",
     "           ( 1 )水平方向跨中弯矩    Mx312w = Sx312 * Pw * LX ^ 2= "},
    {4, 4, "Sx414", "Mx414", "Sx314", "Mx314", "My", "Mx314w",
     "           ( 2 )竖直方向跨中弯矩  My = Mx414 + Mx314 = ", "                Mx414 =",
     "                Mx314 =",
     "           ( 2 )竖直方向跨中弯矩    Mx314w = Sx314 * Pw * LX ^ 2= "},
    {5, 5, "Sx415", "Mx415", "Sx315", "Mx315", "Mx0", "Mx315w",
     "           ( 3 )水平方向支座弯矩 Mx0 = Mx415 + Mx315 = ", "                Mx415 =",
     "                Mx315 =",
     "           ( 3 )水平方向支座弯矩    Mx315w = Sx315 * Pw * LX ^ 2= "},
    {6, 5, "Sx416", "Mx416", "Sx316", "Mx316", "My0", "Mx316w",
     "           ( 4 )竖直方向支座弯矩 My0 = Mx416 + Mx316 = ", "                Mx416 =",
     "                Mx316 =",
     "           ( 4 )竖直方向支座弯矩    Mx316w = Sx316 * Pw * LX ^ 2= "},
}};

// Every coefficient text is five characters wide, the negative support ones too.
constexpr int coefficientWidth = 5;
// The ratio step between neighbouring rows, also for the rows that count down.
constexpr double rowStep = 0.05;

// Index i of each array belongs to plateColumns[i].
using Four = std::array<Fixed, 4>;

// What the tables are entered with: the side ratio that the interpolation reads back, and the
// span (mm) the moments are taken over, the shorter of S and H0.
struct Plate {
    Fixed Rs; // RsH or RsB
    double LX;
};

struct Outside {
    Plate plate;
    Four Sx41, Mx41, Sx31, Mx31, sum;
};

struct Inside {
    Plate plate;
    Four Sx31, Mx31w;
};

// The walls handed to these blocks have ratios the tables cover, so this means a broken call.
template <class T> T found(const std::optional<T>& v, Wall w) {
    if (!v)
        stopRun(std::string("计算中断：") + (w == Wall::H ? "H边" : "B边") +
                "池壁的边长比超出双向板系数表的范围，弯矩系数无法查得");
    return *v;
}

Plate plate(const Pool& p, Wall w) {
    const double S = length(p, w), H0 = p.x.H0.mm;
    const Fixed Rs = store(w == Wall::H ? "RsH" : "RsB", S <= H0 ? S / H0 : H0 / S, 3);
    return {Rs, S <= H0 ? S : H0};
}

// (LX/1000)², formed anew wherever it is used.
double spanSquared(const Plate& pl) {
    return std::pow(pl.LX / 1000, 2);
}

RowLookup uniformRow(const Pool& p, Wall w) {
    const double S = length(p, w), H0 = p.x.H0.mm;
    const double x = S <= H0 ? S / H0 : 0;
    const double y = S > H0 ? H0 / S : 0;
    return found(tables::supportedTopUniformRow(x, y), w);
}

// The triangular table is entered the other way round: x for a wall at least as long as H0.
RowLookup triangularRow(const Pool& p, Wall w) {
    const double S = length(p, w), H0 = p.x.H0.mm;
    const double x = S >= H0 ? H0 / S : 0;
    const double y = S < H0 ? S / H0 : 0;
    return found(tables::supportedTopTriangularRow(x, y), w);
}

Four coefficients(Table t, const RowLookup& r, const Plate& pl, Wall w,
                  std::string_view Column::*symbol) {
    Four S;
    for (std::size_t i = 0; i < S.size(); ++i) {
        const Column& c = plateColumns[i];
        const auto value = tables::interpolate(t, c.number, r.row, r.rowRatio, pl.Rs.val, rowStep);
        S[i] = store(c.*symbol, found(value, w), coefficientWidth);
    }
    return S;
}

double moment(const Fixed& S, double pressure, const Plate& pl) {
    return (S.val * pressure) * spanSquared(pl);
}

Four moments(const Four& S, double pressure, const Plate& pl, std::string_view Column::*symbol) {
    Four M;
    for (std::size_t i = 0; i < M.size(); ++i) {
        const Column& c = plateColumns[i];
        M[i] = store(c.*symbol, moment(S[i], pressure, pl), c.width);
    }
    return M;
}

Outside outside(const Pool& p, Wall w) {
    const Quantities& q = p.q;
    Outside o;
    const RowLookup uniform = uniformRow(p, w);
    o.plate = plate(p, w);
    o.Sx41 = coefficients(Table::SupportedTopUniform, uniform, o.plate, w, &Column::Sx41);
    o.Mx41 = moments(o.Sx41, q.Pt2.val, o.plate, &Column::Mx41);
    const RowLookup triangular = triangularRow(p, w);
    o.Sx31 = coefficients(Table::SupportedTopTriangular, triangular, o.plate, w, &Column::Sx31);
    o.Mx31 = moments(o.Sx31, q.Pt1.val - q.Pt2.val, o.plate, &Column::Mx31);
    // From the coefficients, not from the two cut moments above.
    for (std::size_t i = 0; i < o.sum.size(); ++i) {
        const Column& c = plateColumns[i];
        o.sum[i] = store(c.sum,
                         moment(o.Sx41[i], q.Pt2.val, o.plate) +
                             moment(o.Sx31[i], q.Pt1.val - q.Pt2.val, o.plate),
                         c.width);
    }
    return o;
}

Inside inside(const Pool& p, Wall w) {
    Inside in;
    const RowLookup triangular = triangularRow(p, w);
    in.plate = plate(p, w);
    in.Sx31 = coefficients(Table::SupportedTopTriangular, triangular, in.plate, w, &Column::Sx31);
    in.Mx31w = moments(in.Sx31, p.q.Pw, in.plate, &Column::Mx31w);
    return in;
}

// The moments in the order the outside lines print them.
void considerOutside(const Outside& o, WallSummary& shown) {
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        const Column& c = plateColumns[i];
        shown.consider(c.sum, o.sum[i]);
        shown.consider(c.Mx41, o.Mx41[i]);
        shown.consider(c.Mx31, o.Mx31[i]);
    }
}

void writeOutsideLines(const Pool& p, const Outside& o, Wall w, Report& out) {
    const Fixed &Pt1 = p.q.Pt1, &Pt2 = p.q.Pt2;
    writeRatioLine(p, w, out);
    out.line(w == Wall::H ? "     由于 0.5≤ H / H0 ≤ 2" : "     由于 0.5≤ B / H0 ≤ 2");
    out.line("     故按三边固定、顶边简支双向板计算池壁内力");
    out.line("          根据《矩形板均布荷载作用下静力计算表》采用插值法计算弯矩系数");
    out.line("          1.池外（土、水）压力作用下池壁内力");
    const std::string span = num(spanSquared(o.plate));
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        const Column& c = plateColumns[i];
        // The B wall's first triangular line has one blank more.
        const std::string_view times = w == Wall::B && i == 0 ? ")* " : ")*";
        out.line(c.sumLine, o.sum[i], "(KN-m)");
        out.line("                -----------------------------------------------------");
        out.line(c.uniformLine, o.Sx41[i], " *", Pt2, " *", span, "=", o.Mx41[i], "(KN-m)");
        out.line(c.triangularLine, o.Sx31[i], " *(", Pt1, "-", Pt2, times, span, "=", o.Mx31[i],
                 "(KN-m)");
    }
}

} // namespace

WallSummary writeTwoWayOutside(const Pool& p, Wall w, Report& out) {
    const Outside o = outside(p, w);
    writeWallHeader(w, out);
    WallSummary shown{WallCase::TwoWay, std::nullopt, false};
    // A B wall as long as the H wall (the same text) is shown by the H wall's lines.
    if (w == Wall::B && sameLengthTexts(p)) return shown;
    writeOutsideLines(p, o, w, out);
    considerOutside(o, shown);
    return shown;
}

WallSummary writeTwoWayInside(const Pool& p, Wall w, Report& out) {
    const Inside in = inside(p, w);
    WallSummary shown{WallCase::TwoWay, std::nullopt, false};
    if (w == Wall::B && sameLengthTexts(p)) {
        out.line(sameLengthLine);
        shown.refersToH = true;
        return shown;
    }
    out.line("          2.池内水压力作用下池壁内力");
    const std::string Pw = num(p.q.Pw), span = num(spanSquared(in.plate));
    for (std::size_t i = 0; i < plateColumns.size(); ++i) {
        out.line(plateColumns[i].waterLine, in.Sx31[i], " *", Pw, " * ", span, "=", in.Mx31w[i],
                 "(KN-m)");
        shown.consider(plateColumns[i].Mx31w, in.Mx31w[i]);
    }
    return shown;
}

} // namespace varkel::walls
