#include "numbers/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define VARKEL_FLOAT_CHARCONV 1
#endif

namespace varkel {
namespace c_library {
namespace {

char* printed(char* first, char* last, int n) {
    return n < 0 || n >= last - first ? last : first + n;
}

} // namespace

char* writeScientific(char* first, char* last, double x, int precision) {
    return printed(
        first, last,
        std::snprintf(first, static_cast<std::size_t>(last - first), "%.*e", precision, x));
}

char* writeFixed(char* first, char* last, double x, int decimals) {
    return printed(
        first, last,
        std::snprintf(first, static_cast<std::size_t>(last - first), "%.*f", decimals, x));
}

std::from_chars_result readDouble(const char* first, const char* last, double& value) {
    const std::string text(first, last); // strtod reads up to a NUL
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    const auto read = static_cast<std::size_t>(end - text.c_str());
    if (read == 0) return {first, std::errc::invalid_argument};
    // strtod also says ERANGE for a value among the subnormals, which from_chars takes.
    if (errno == ERANGE && (v == 0 || std::isinf(v)))
        return {first + read, std::errc::result_out_of_range};
    value = v;
    return {first + read, std::errc()};
}

} // namespace c_library

#ifdef VARKEL_FLOAT_CHARCONV
char* writeScientific(char* first, char* last, double x, int precision) {
    return std::to_chars(first, last, x, std::chars_format::scientific, precision).ptr;
}

char* writeFixed(char* first, char* last, double x, int decimals) {
    return std::to_chars(first, last, x, std::chars_format::fixed, decimals).ptr;
}

std::from_chars_result readDouble(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
char* writeScientific(char* first, char* last, double x, int precision) {
    return c_library::writeScientific(first, last, x, precision);
}

char* writeFixed(char* first, char* last, double x, int decimals) {
    return c_library::writeFixed(first, last, x, decimals);
}

std::from_chars_result readDouble(const char* first, const char* last, double& value) {
    return c_library::readDouble(first, last, value);
}
#endif

} // namespace varkel
