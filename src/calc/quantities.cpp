// The quantities pass: the fields read, then every quantity of sections 一 to 四 computed in the
// order the program has always computed them, so that of two faults the same one stops the run.
// Each item's formula, numbers and computation are in the file of the section that prints it.
#include "calc/pool.h"
#include "calc/sections.h"

namespace varkel {
namespace {

// Reads one field as a number; a text that is none stops the run before anything is written.
double readField(const Fields& f, Field field) {
    const FieldInfo& info = fieldInfo(field);
    const std::string& text = f.*info.text;
    if (const auto v = readNumber(text)) return *v;
    if (text.find_first_not_of(' ') == std::string::npos)
        stopRun("输入错误：" + fieldTitle(info) + " 为空，需要填入一个数", std::string(info.name));
    stopRun("输入错误：" + fieldTitle(info) + " 的内容“" + text + "”不是数",
            std::string(info.name));
}

// The ratios that section 五's ratio lines show; each wall's case is chosen from its full ratio.
constexpr FixedQuantity HH0{"H/H0", 3}, BH0{"B/H0", 3};

Length length(double mm) {
    const double m = mm / 1000;
    return {mm, m, Num(m)};
}

// Normalises the fields as the run does (n1 "0" for an open pool, Hw = H0) and reads every
// field the run will use, in this order, so that a bad input is refused before the report is
// begun.
Pool readPool(const Fields& input) {
    Pool p{input, {}, {}};
    Inputs& x = p.x;
    const double h2 = readField(p.f, Field::h2);
    // Not = "0": GCC 12 warns falsely (-Wrestrict) on that assignment at -O3.
    if (h2 == 0) p.f.n1.assign(1, '0');
    p.f.Hw = p.f.H0;
    const double H = readField(p.f, Field::H);
    const double B = readField(p.f, Field::B);
    const double h4 = readField(p.f, Field::h4);
    const double ht = readField(p.f, Field::ht);
    const double H0 = readField(p.f, Field::H0);
    const double h1 = readField(p.f, Field::h1);
    const double C1 = readField(p.f, Field::C1);
    x.P1 = readField(p.f, Field::P1);
    x.R = readField(p.f, Field::R);
    x.D1 = readField(p.f, Field::D1);
    x.n1 = readField(p.f, Field::n1);
    const double a1 = readField(p.f, Field::a1);
    const double Hd = readField(p.f, Field::Hd);
    // A ground water level below the bottom slab leaves the wall pressure without a value.
    if (Hd < 0)
        stopRun("输入错误：" + fieldTitle(fieldInfo(Field::Hd)) + " 不能为负数（“" + p.f.Hd +
                    "”）；地下水位在底板以下时请填 0",
                "Hd");
    if (Hd > 0) x.Kf = readField(p.f, Field::Kf);
    x.H = length(H), x.B = length(B), x.h4 = length(h4), x.ht = length(ht);
    x.H0 = length(H0), x.Hw = x.H0, x.h1 = length(h1), x.h2 = length(h2);
    x.C1 = length(C1), x.a1 = length(a1), x.Hd = length(Hd);
    return p;
}

} // namespace

Pool preparePool(const Fields& input) {
    Pool p = readPool(input);
    Quantities& q = p.q;

    // 一, the columns and the top load first.
    q.Fk1 = compute(items::Fk1, p);
    q.Pg = compute(items::Pg, p);
    q.CB = compute(items::CB, p);
    q.AR1 = compute(items::AR1, p);
    q.AR2 = compute(items::AR2, p);
    q.DB1 = compute(items::DB1, p);
    q.DB2 = compute(items::DB2, p);
    q.G = compute(items::G, p);
    q.Pwg = compute(items::Pwg, p);
    q.Pd = compute(items::Pd, p);
    q.R0 = compute(items::R0, p);
    q.bearing = bearingVerdict(p);

    // 二 and 三.
    q.Fkt = compute(items::Fkt, p);
    q.Fk = compute(items::Fk, p);
    q.Fw = compute(items::Fw, p);
    q.G1 = compute(items::G1, p);
    q.Fw1 = compute(items::Fw1, p);
    if (p.x.Hd.mm > 0) q.KfFw = finite("Kf * Fw", p.x.Kf * q.Fw);
    q.overall = overallAntiFloatingVerdict(p);

    // 四 as far as the slabs' quantities reach, and the wall ratios section 五 shows.
    q.qD = compute(items::qD, p);
    q.Tan2 = earthPressureCoefficient(p);
    q.Pw = waterPressure(p);
    q.HH0 = store(HH0, divideByField(p.x.H.mm, p.x.H0.mm, Field::H0));
    q.BH0 = store(BH0, divideByField(p.x.B.mm, p.x.H0.mm, Field::H0));

    // The local check's difference, then the wall pressures of 四.
    q.local = localAntiFloatingVerdict(p);
    q.Pt2 = compute(items::Pt2, p);
    if (p.x.Hd.mm == 0)
        q.Pt1 = compute(items::Pt1Dry, p);
    else if (p.x.Hd.mm > 0)
        q.Pt1 = compute(items::Pt1Wet, p);
    return p;
}

} // namespace varkel
