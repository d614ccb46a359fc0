#include "numbers/gbk.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

namespace varkel::gbk {
namespace {

// The program's texts are GBK when the program is built.
static_assert("五"_gbk.bytes == "\xCE\xE5");
static_assert("【：】"_gbk.bytes == "\xA1\xBE\xA3\xBA\xA1\xBF");
static_assert("Kf = 1.10  "_gbk.bytes == "Kf = 1.10  ");
static_assert(""_gbk.bytes.empty());

// The C library's converter, one text at a time: the reference the tables were made from.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(cd_); }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Empty when the converter refuses the bytes.
    std::string operator()(std::string_view in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* from = const_cast<char*>(in.data());
        char out[16];
        char* to = out;
        std::size_t left = in.size(), room = sizeof out;
        if (iconv(cd_, &from, &left, &to, &room) == static_cast<std::size_t>(-1) || left != 0)
            return {};
        return std::string(out, static_cast<std::size_t>(to - out));
    }

  private:
    iconv_t cd_;
};

TEST(Gbk, EncodesEveryCharacterAsTheCLibraryDoes) {
    Iconv toGbk("GBK", "UTF-8"), toUtf8("UTF-8", "UTF-32LE");
    ASSERT_TRUE(toGbk.ok() && toUtf8.ok());
    int encodable = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        char in[4];
        std::memcpy(in, &c, 4);
        const std::string utf8 = toUtf8(std::string_view(in, 4));
        const std::string expected = toGbk(utf8);
        std::string out;
        const std::optional<char32_t> lacking = append(out, utf8);
        if (expected.empty()) {
            EXPECT_EQ(lacking, c) << std::hex << unsigned(c);
            EXPECT_FALSE(code(c)) << std::hex << unsigned(c);
            continue;
        }
        ++encodable;
        ASSERT_FALSE(lacking) << std::hex << unsigned(c);
        ASSERT_EQ(out, expected) << std::hex << unsigned(c);
    }
    EXPECT_EQ(encodable, 0x7F + table::size);
}

TEST(Gbk, DecodesEveryCodeAsTheCLibraryDoes) {
    Iconv toUtf8("UTF-8", "GBK");
    ASSERT_TRUE(toUtf8.ok());
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            // A lone byte decodes alone, then the byte after it.
            const std::string_view bytes(pair, 2);
            const std::string expected = toUtf8(bytes);
            std::string out;
            const bool ok = appendUtf8(out, bytes);
            EXPECT_EQ(ok, !expected.empty()) << std::hex << lead << " " << trail;
            if (ok) {
                EXPECT_EQ(out, expected) << std::hex << lead << " " << trail;
            }
        }
    }
}

// The C library's GBK, unlike ICU's, has no code for the private-use characters that ICU maps
// to codes GBK leaves empty (A140, FF alone): no report of a pool holds one.
TEST(Gbk, LeavesThePrivateUseCharactersOut) {
    for (const char32_t c : {0xE4C6, 0xF8F5, 0xE000})
        EXPECT_FALSE(code(c)) << std::hex << unsigned(c);
    std::string out;
    EXPECT_FALSE(appendUtf8(out, "\xA1\x40"));
    EXPECT_FALSE(appendUtf8(out, "\xFF"));
}

struct LackingCase {
    std::string utf8;
    std::string before; // the GBK bytes of what comes before the character
    char32_t lacking;
};

TEST(Gbk, StopsAtTheFirstCharacterGbkLacks) {
    const LackingCase cases[] = {
        {"池壁x😀y",
         "\xB3\xD8\xB1\xDA"
         "x",
         0x1F600},
        {"한", "", 0xD55C},
        {"ok\xFF", "ok", 0xFFFD},     // not UTF-8
        {"a\xE4\xBA", "a", 0xFFFD},   // cut in the middle of a character
        {"\xC0\xAF", "", 0xFFFD},     // an overlong "/"
        {"\xED\xA0\x80", "", 0xFFFD}, // a surrogate
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(append(out, c.utf8), c.lacking) << c.utf8;
        EXPECT_EQ(out, c.before) << c.utf8;
    }
}

TEST(Gbk, DecodesTextAndRefusesBytesThatAreNoCode) {
    std::string out;
    ASSERT_TRUE(appendUtf8(out, "\xCE\xE5\xA1\xBE\x80 a\r\n"));
    EXPECT_EQ(out, "五【€ a\r\n");
    for (const std::string bad : {"\x81\x7F", "\x81\x20", "\xCE", "ok\xFF"}) {
        std::string text;
        EXPECT_FALSE(appendUtf8(text, bad)) << bad;
    }
}

TEST(Gbk, ShowsACharacterWithItsCodePoint) {
    EXPECT_EQ(shown(0x1F600), "“😀”（U+1F600）");
    EXPECT_EQ(shown(0xD55C), "“한”（U+D55C）");
    EXPECT_EQ(shown(0xFFFD), "“\xEF\xBF\xBD”（U+FFFD）");
}

} // namespace
} // namespace varkel::gbk
