#include "numbers/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varkel {
namespace {

// Every code point of a text, notUtf8 for each step over bytes that are not UTF-8.
std::vector<char32_t> decoded(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();)
        out.push_back(decodeUtf8(s, i));
    return out;
}

// The decoder is the one the program's literals are read with when it is built.
static_assert([] {
    std::size_t i = 0;
    return decodeUtf8("\xE4\xBA\x94", i) == U'五' && i == 3;
}());

struct DecodeCase {
    std::string bytes;
    std::vector<char32_t> expected;
};

TEST(Utf8, DecodesWellFormedTextAndStepsOneByteOverAnythingElse) {
    constexpr char32_t bad = notUtf8;
    const DecodeCase cases[] = {
        {"a\x7F", {U'a', 0x7F}},
        {"\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        {"\xE0\xA0\x80\xE4\xBA\x94", {0x800, U'五'}},
        {"\xEF\xBF\xBD", {0xFFFD}}, // a real replacement character is text like any other
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
        {"\x80"
         "a",
         {bad, U'a'}},            // a stray continuation byte
        {"\xE4\xBA", {bad, bad}}, // a cut sequence
        {"\xE4\xBA"
         "a",
         {bad, bad, U'a'}},                         // a sequence broken by ASCII
        {"\xC0\xAF", {bad, bad}},                   // an overlong "/"
        {"\xE0\x80\xAF", {bad, bad, bad}},          // the same in three bytes
        {"\xF0\x80\x80\xAF", {bad, bad, bad, bad}}, // and in four
        {"\xED\xA0\x80", {bad, bad, bad}},          // a surrogate
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}}, // past U+10FFFF
        {"\xF5\x80\x80\x80", {bad, bad, bad, bad}}, // a lead byte no sequence has
        {"\xFF\xFE", {bad, bad}},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(decoded(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

// A message echoes at most 80 characters of a text, whole characters only, and says when it
// cut.
TEST(Echoed, KeepsEightyCharactersAndMarksTheCut) {
    const std::string five = "五";
    std::string fiveTimes80;
    for (int i = 0; i < 80; ++i)
        fiveTimes80 += five;
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {std::string(80, 'a'), std::string(80, 'a')},
        {std::string(81, 'a'), std::string(80, 'a') + "…"},
        {std::string(900 * 1024, '9'), std::string(80, '9') + "…"},
        {fiveTimes80, fiveTimes80},
        {fiveTimes80 + "x", fiveTimes80 + "…"},
        // Bytes that are no UTF-8 count one each; a sequence is never cut.
        {std::string(79, 'a') + "\xFF\xFE", std::string(79, 'a') + "\xFF…"},
        {std::string(79, 'a') + five + five, std::string(79, 'a') + five + "…"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(echoed(text), shown) << text.size();
}

} // namespace
} // namespace varkel
