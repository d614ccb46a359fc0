// GBK, the encoding of the report file. The program's own texts are turned into GBK when the
// program is built ("池壁"_gbk); the few texts known only at run time are encoded here, and the
// book is decoded here for the windows and for UTF-8 output.
#pragma once

#include "numbers/gbk_table.h"
#include "numbers/utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varkel {
namespace gbk {

// Bytes that are GBK already.
struct Text {
    std::string_view bytes;
};

// The GBK code of a character: the byte itself for ASCII, lead byte << 8 | trail byte for a
// pair, or the one byte 0x80 (€); empty when GBK has none.
constexpr std::optional<std::uint16_t> code(char32_t c) {
    if (c < 0x80) return static_cast<std::uint16_t>(c);
    int low = 0, high = table::size;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (table::characters[mid] < c)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < table::size && table::characters[low] == c) return table::codes[low];
    return std::nullopt;
}

// A literal of the program's own text, UTF-8 as the source file holds it, N bytes with its NUL.
template <std::size_t N> struct Literal {
    char utf8[N];
    consteval Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            utf8[i] = s[i];
    }
};

template <std::size_t N> struct Encoded {
    char bytes[N]{}; // no character takes more bytes in GBK than in UTF-8
    std::size_t size = 0;
};

// Not constexpr: reaching either in the conversion of a literal stops the build there.
void literalIsNotUtf8();
void literalHasACharacterGbkLacks(char32_t c);

template <std::size_t N> consteval Encoded<N> encodeLiteral(const Literal<N>& s) {
    Encoded<N> out;
    const std::string_view text(s.utf8, N - 1);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decodeUtf8(text, i);
        if (c == notUtf8) literalIsNotUtf8();
        const std::optional<std::uint16_t> gbk = code(c);
        if (!gbk) literalHasACharacterGbkLacks(c);
        if (*gbk > 0xFF) out.bytes[out.size++] = static_cast<char>(*gbk >> 8);
        out.bytes[out.size++] = static_cast<char>(*gbk & 0xFF);
    }
    return out;
}

template <Literal S> inline constexpr Encoded<sizeof S.utf8> literalBytes = encodeLiteral(S);

// Appends the GBK bytes of a UTF-8 text to out. Returns the first character GBK lacks, with
// out holding the bytes before it; U+FFFD stands for bytes that are not UTF-8.
std::optional<char32_t> append(std::string& out, std::string_view utf8);

// Appends the UTF-8 text of GBK bytes to out; false at the first bytes that are no GBK code,
// with out holding the text before them.
bool appendUtf8(std::string& out, std::string_view gbk);

// A character as a message shows it: “😀”（U+1F600）.
std::string shown(char32_t c);

} // namespace gbk

// "池壁"_gbk: the GBK bytes of the literal, made when the program is built (literalBytes is a
// constant). A character that GBK lacks fails the build at the literal. Not consteval: clang 14
// leaves a consteval call inside a template to the linker.
template <gbk::Literal S> constexpr gbk::Text operator""_gbk() {
    return {{gbk::literalBytes<S>.bytes, gbk::literalBytes<S>.size}};
}

} // namespace varkel
