#include "design/materials.h"

#include <array>
#include <cstddef>

namespace varkel::design {
namespace {

// In the order of Concrete: C25, C30, C35, C40.
constexpr std::array<ConcreteMaterial, 4> concretes{{
    {11.9, 1.27, 1.78, 2.80e4, "2.80*10^4"},
    {14.3, 1.43, 2.01, 3.00e4, "3.00*10^4"},
    {16.7, 1.57, 2.20, 3.15e4, "3.15*10^4"},
    {19.1, 1.71, 2.39, 3.25e4, "3.25*10^4"},
}};

// In the order of Steel: HPB300 (plain bars), HRB335, HRB400. The modulus is written with "*"
// as the formulas write a product: "×" is one column wide in a word processor's Song face,
// though two in the GBK text, and would move the rest of its line.
constexpr std::array<SteelMaterial, 3> steels{{
    {270, 2.1e5, "2.1*10^5", 1.0, "1.0", 0.576},
    {300, 2.0e5, "2.0*10^5", 0.7, "0.7", 0.550},
    {360, 2.0e5, "2.0*10^5", 0.7, "0.7", 0.518},
}};

} // namespace

const ConcreteMaterial& concreteMaterial(Concrete c) {
    return concretes[static_cast<std::size_t>(c)];
}

const SteelMaterial& steelMaterial(Steel s) {
    return steels[static_cast<std::size_t>(s)];
}

} // namespace varkel::design
