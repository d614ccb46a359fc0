// The quantities pass: the fields read, then every quantity of sections 一 to 四 computed in the
// order the program has always computed them, so that of two faults the same one stops the run.
// Each item's formula, numbers and computation are in the file of the section that prints it.
#include "calc/pool.h"
#include "calc/sections.h"

namespace varkel {
namespace {

// The ratios that section 五's ratio lines show; each wall's case is chosen from its full ratio.
constexpr FixedQuantity HH0{"H/H0", 3}, BH0{"B/H0", 3};

Length length(double mm) {
    const double m = mm / 1000;
    return {mm, m, Num(m)};
}

// The fields as the run takes them, read and checked before the report is begun.
Pool readPool(const Fields& input) {
    Pool p{input, {}, {}};
    const FieldNumbers read = readFields(p.f);
    Inputs& x = p.x;
    x.P1 = read[Field::P1];
    x.R = read[Field::R];
    x.D1 = read[Field::D1];
    x.n1 = read[Field::n1];
    x.Kf = read[Field::Kf];
    x.H = length(read[Field::H]), x.B = length(read[Field::B]), x.h4 = length(read[Field::h4]);
    x.ht = length(read[Field::ht]), x.H0 = length(read[Field::H0]), x.Hw = x.H0;
    x.h1 = length(read[Field::h1]), x.h2 = length(read[Field::h2]);
    x.C1 = length(read[Field::C1]), x.a1 = length(read[Field::a1]), x.Hd = length(read[Field::Hd]);
    return p;
}

} // namespace

Pool preparePool(const Fields& input) {
    Pool p = readPool(input);
    Quantities& q = p.q;

    // 一, the columns and the top load first.
    compute(items::Fk1, p);
    compute(items::Pg, p);
    compute(items::CB, p);
    compute(items::AR1, p);
    compute(items::AR2, p);
    compute(items::DB1, p);
    compute(items::DB2, p);
    compute(items::G, p);
    compute(items::Pwg, p);
    compute(items::Pd, p);
    compute(items::R0, p);
    q.bearing = bearingVerdict(p);

    // 二 and 三.
    compute(items::Fkt, p);
    compute(items::Fk, p);
    compute(items::Fw, p);
    compute(items::G1, p);
    compute(items::Fw1, p);
    if (p.x.Hd.mm > 0) q.KfFw = finite("Kf * Fw", p.x.Kf * q.Fw);
    q.overall = overallAntiFloatingVerdict(p);

    // 四 as far as the slabs' quantities reach, and the wall ratios section 五 shows.
    compute(items::qD, p);
    q.Tan2 = earthPressureCoefficient(p);
    q.Pw = waterPressure(p);
    q.HH0 = cutToWidth(HH0, divideByField(p.x.H.mm, p.x.H0.mm, Field::H0));
    q.BH0 = cutToWidth(BH0, divideByField(p.x.B.mm, p.x.H0.mm, Field::H0));

    // The local check's difference, then the wall pressures of 四.
    q.local = localAntiFloatingVerdict(p);
    compute(items::Pt2, p);
    if (p.x.Hd.mm == 0)
        compute(items::Pt1Dry, p);
    else if (p.x.Hd.mm > 0)
        compute(items::Pt1Wet, p);
    return p;
}

} // namespace varkel
