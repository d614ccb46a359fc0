// The C library's forms of the double conversions against the standard library's, which the
// programs use: a build without the standard ones (the browser page) must make and read the
// same digits.
#include "numbers/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace varkel {
namespace {

std::vector<double> samples() {
    std::vector<double> xs = {0.0,
                              -0.0,
                              0.5,
                              2.5,
                              0.125,
                              1e-5,
                              9.9999999999999999e14,
                              123456789012345678.0,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min()};
    std::mt19937_64 random(20261221);
    // Bit patterns spread over every exponent, and decimals as the book's numbers are.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) xs.push_back(x);
        xs.push_back(static_cast<double>(random() % 2000000) / 1000 - 1000);
    }
    return xs;
}

std::string scientific(char* (*write)(char*, char*, double, int), double x, int precision) {
    char buf[64];
    return std::string(buf, write(buf, buf + sizeof buf, x, precision));
}

TEST(FloatText, TheCLibraryWritesTheStandardDigits) {
    for (const double x : samples()) {
        for (const int precision : {0, 3, 14, 16}) {
            ASSERT_EQ(scientific(c_library::writeScientific, x, precision),
                      scientific(writeScientific, x, precision))
                << x << " at " << precision;
        }
        if (std::fabs(x) < 1e20) {
            char standard[1400], c[1400];
            const char* s = writeFixed(standard, standard + sizeof standard, x, 1074);
            const char* k = c_library::writeFixed(c, c + sizeof c, x, 1074);
            ASSERT_EQ(std::string(c, static_cast<std::size_t>(k - c)),
                      std::string(standard, static_cast<std::size_t>(s - standard)))
                << x;
        }
    }
}

TEST(FloatText, TheCLibraryReadsAsTheStandardDoes) {
    std::vector<std::string> texts = {"0",       "12.5",     "-0.0",   "1e308",
                                      "1e309",   "1e-310",   "4e-324", "2e-324",
                                      "-1e-400", "00012.50", "1.",     ".5",
                                      "1e",      "1e+",      "x",      "9" + std::string(400, '9')};
    for (const double x : samples()) {
        char buf[64];
        texts.emplace_back(buf, writeScientific(buf, buf + sizeof buf, x, 16));
    }
    for (const std::string& t : texts) {
        double standard = -7, c = -7;
        const auto a = readDouble(t.data(), t.data() + t.size(), standard);
        const auto b = c_library::readDouble(t.data(), t.data() + t.size(), c);
        ASSERT_EQ(b.ec, a.ec) << t;
        ASSERT_EQ(b.ptr, a.ptr) << t;
        std::uint64_t bitsA, bitsB;
        std::memcpy(&bitsA, &standard, sizeof bitsA);
        std::memcpy(&bitsB, &c, sizeof bitsB);
        ASSERT_EQ(bitsB, bitsA) << t;
    }
}

} // namespace
} // namespace varkel
