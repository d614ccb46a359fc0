#include "calc/pool.h"

#include <cmath>

namespace varkel {
namespace {

// Reads one field as a number; a text that is none stops the run before anything is written.
double readField(const Fields& f, std::string_view name) {
    const FieldInfo& info = *findField(name);
    const std::string& text = f.*info.text;
    if (const auto v = readNumber(text)) return *v;
    if (text.find_first_not_of(' ') == std::string::npos)
        stopRun("输入错误：" + fieldTitle(info) + " 为空，需要填入一个数", std::string(name));
    stopRun("输入错误：" + fieldTitle(info) + " 的内容“" + text + "”不是数", std::string(name));
}

// Normalises the fields as the run does (n1 "0" for an open pool, Hw = H0) and reads every
// field the run will use, so that a bad input is refused before the report is begun.
Pool readPool(const Fields& input) {
    Pool p{input, {}, {}};
    Inputs& x = p.x;
    x.h2 = readField(p.f, "h2");
    // Not = "0": GCC 12 warns falsely (-Wrestrict) on that assignment at -O3.
    if (x.h2 == 0) p.f.n1.assign(1, '0');
    p.f.Hw = p.f.H0;
    x.H = readField(p.f, "H");
    x.B = readField(p.f, "B");
    x.h4 = readField(p.f, "h4");
    x.ht = readField(p.f, "ht");
    x.H0 = readField(p.f, "H0");
    x.Hw = x.H0;
    x.h1 = readField(p.f, "h1");
    x.C1 = readField(p.f, "C1");
    x.P1 = readField(p.f, "P1");
    x.R = readField(p.f, "R");
    x.D1 = readField(p.f, "D1");
    x.n1 = readField(p.f, "n1");
    x.a1 = readField(p.f, "a1");
    x.Hd = readField(p.f, "Hd");
    // A ground water level below the bottom slab leaves the wall pressure without a value.
    if (x.Hd < 0)
        stopRun("输入错误：" + fieldTitle(*findField("Hd")) + " 不能为负数（“" + p.f.Hd +
                    "”）；地下水位在底板以下时请填 0",
                "Hd");
    if (x.Hd > 0) x.Kf = readField(p.f, "Kf");
    return p;
}

void computeSlabs(Pool& p) {
    const Inputs& x = p.x;
    Quantities& q = p.q;
    const double H = x.H / 1000, B = x.B / 1000, h4 = x.h4 / 1000, C1 = x.C1 / 1000;
    const double a1 = x.a1 / 1000, H0 = x.H0 / 1000, ht = x.ht / 1000;
    q.Fk1 = store("Fk1", 25 * a1 * a1 * H0 * x.n1, 5);
    q.Pg = store("Pg", x.P1 + ht * 18, 5);
    q.CB = store("CB", 25 * (H + 2 * h4 + B) * 2 * H0 * h4, 5);
    q.AR1 = store("AR1", (H + 2 * h4 + 2 * C1) * (B + 2 * h4 + 2 * C1), 5);
    q.AR2 = store("AR2", (H + 2 * h4) * (B + 2 * h4), 5);
    q.DB1 = store("DB1", x.h1 / 1000 * (25 * q.AR1.val), 5);
    q.DB2 = store("DB2", x.h2 / 1000 * (25 * q.AR2.val), 5);
    q.G = store("G", q.CB.val + q.DB1.val + q.DB2.val + q.Fk1.val, 6);
    q.Pwg = store("Pwg", divide(H * B * (x.Hw / 1000) * 10, q.AR1.val, "AR1"), 5);
    q.Pd = store("Pd", 23 * (h3 / 1000.0), 4);
    q.R0 = storeInt("R0", q.Pg.val + divide(q.G.val, q.AR1.val, "AR1") + q.Pwg.val + q.Pd.val);
}

void computeAntiFloating(Pool& p) {
    const Inputs& x = p.x;
    Quantities& q = p.q;
    const double H = x.H / 1000, B = x.B / 1000, h4 = x.h4 / 1000, C1 = x.C1 / 1000;
    const double ht = x.ht / 1000, h1 = x.h1 / 1000, h2 = x.h2 / 1000, Hd = x.Hd / 1000;
    const double S = (B + 2 * h4) + (H + 2 * h4 + 2 * C1);
    q.Fkt = store("Fkt", x.H0 * (x.C1 * (S * 2) / 1000) / 1000 * 16, 5);
    q.Fk = storeInt("Fk", q.G.val + ht * q.AR2.val * 16 + q.Fkt.val);
    q.Fw = storeInt("Fw", (Hd + h1) * q.AR2.val * 10);
    q.G1 = storeInt(
        "G1", divide((16 * ht + 25 * h1 + 25 * h2) * q.AR2.val + q.Fk1.val, q.AR2.val, "AR2"));
    q.Fw1 = storeInt("Fw1", 10 * (Hd + h1));
    if (x.Hd > 0) finite("Kf * Fw", x.Kf * q.Fw);
}

void computeWallQuantities(Pool& p) {
    const Inputs& x = p.x;
    Quantities& q = p.q;
    const FieldInfo& H0 = *findField("H0");
    q.qD = store("qD", q.Pg.val + divide(q.Fk1.val + q.CB.val, q.AR2.val, "AR2"), 5);
    q.Tan2 = finite("Tan2", std::pow(std::tan(141.371667 / 180 - x.D1 * 3.1415926 / 360), 2));
    q.Pw = finite("Pw", x.H0 / 1000 * 10);
    q.HH0 = store("H/H0", divideByField(x.H, x.H0, H0), 3);
    q.BH0 = store("B/H0", divideByField(x.B, x.H0, H0), 3);
}

} // namespace

Pool preparePool(const Fields& input) {
    Pool p = readPool(input);
    computeSlabs(p);
    computeAntiFloating(p);
    computeWallQuantities(p);
    return p;
}

} // namespace varkel
