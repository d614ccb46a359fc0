// Built on its own by a test: a coefficient item has no lines, so writing it must stop the
// build rather than crash a run; a lines item beside it must build.
#include "calc/item.h"

namespace {

struct Probe {
    struct Values {
        varkel::Fixed Sx, Mx;
    } v;
    Values& values() { return v; }
    const Values& values() const { return v; }
};

double zero(const Probe&) {
    return 0;
}

void noLines(varkel::Report&, const Probe&, const varkel::Fixed&) {}

} // namespace

void itemWriteProbe(varkel::Report& out, Probe& in) {
    constexpr varkel::ValueItem<Probe> Sx{"Sx", &Probe::Values::Sx, 6, zero};
    constexpr varkel::LinesItem<Probe> Mx{"Mx", &Probe::Values::Mx, 6, noLines, zero};
    varkel::compute(Sx, in);
    varkel::compute(Mx, in);
    varkel::write(out, Mx, in);
#ifdef ITEM_PROBE_WRITE_COEFFICIENT
    varkel::write(out, Sx, in);
#endif
}
