// A message on standard error is one line of text, whatever the texts it quotes hold: nothing
// in it can break the line, move the cursor or recolour the terminal.
#include "numbers/utf8.h"

#include <gtest/gtest.h>

namespace varkel::cli {
namespace {

TEST(OneLine, EscapesWhatATerminalWouldActOnAndKeepsTheText) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"水池长度 H (mm) 必须大于 0", "水池长度 H (mm) 必须大于 0"},
        {"a\tb", "a\tb"},
        {"a\nb\r", "a\\nb\\r"},
        {"\x1B[2J", "\\x1B[2J"},
        {"\x7F", "\\x7F"},
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"\xC2\x9B[2J", "\\u009B[2J"},                  // CSI, as one code point
        {"\xC2\x85", "\\u0085"},                        // NEL
        {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"}, // line and paragraph separators
        {"H\xFF=1", "H\\xFF=1"},                        // a byte that is no UTF-8
        {"\xC2", "\\xC2"},                              // a sequence cut short
        {"é €", "é €"},
    };
    for (const auto& [message, line] : cases)
        EXPECT_EQ(oneLine(message), line);
}

} // namespace
} // namespace varkel::cli
