// The materials of section 六, in one place: concrete strengths, steel strengths and moduli.
#pragma once

#include "design/settings.h"

#include <string_view>

namespace varkel::design {

// Strengths in N/mm^2.
struct ConcreteMaterial {
    double fc;               // design compressive strength
    double ft;               // design tensile strength
    double ftk;              // characteristic tensile strength
    double Ec;               // modulus, for the temperature moment
    std::string_view EcText; // as the book's head writes it
};

struct SteelMaterial {
    double fy;               // design yield strength (N/mm^2)
    double Es;               // modulus (N/mm^2)
    std::string_view EsText; // as the book's head writes it, without superscripts
    double nu;               // bond factor ν of the crack width: 1.0 for plain bars
    std::string_view nuText;
    double xib; // relative depth ξb of the compression zone at balanced failure
};

const ConcreteMaterial& concreteMaterial(Concrete c);
const SteelMaterial& steelMaterial(Steel s);

// Factor of the concrete's compressive strength over the stress block.
inline constexpr double alpha1 = 1.0;
inline constexpr std::string_view alpha1Text = "1.0";

} // namespace varkel::design
