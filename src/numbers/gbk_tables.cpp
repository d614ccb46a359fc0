// Writes the GBK tables of the program from the C library's own GBK converter (iconv): the
// codes of the characters (numbers/gbk_table.h, which every text of the program is encoded
// with when it is built) and the characters of the codes (numbers/gbk_decode_table.h). Run by
// the build, so the tables are never typed in and never stored.
//
//   gbk-tables CODES_HEADER CHARACTERS_HEADER
//
// The C library's GBK has a code for 21,792 characters of the BMP beyond ASCII; every one of
// them, and nothing else, is in the tables.

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The bytes iconv makes of in, or empty when it refuses them.
std::string convert(iconv_t cd, const char* in, std::size_t size) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    char* from = const_cast<char*>(in);
    char out[16];
    char* to = out;
    std::size_t left = size, room = sizeof out;
    if (iconv(cd, &from, &left, &to, &room) == static_cast<std::size_t>(-1) || left != 0) return {};
    return std::string(out, static_cast<std::size_t>(to - out));
}

// The one UTF-32 character that the GBK bytes stand for, or 0.
std::uint32_t character(iconv_t toUtf32, const char* bytes, std::size_t size) {
    const std::string c = convert(toUtf32, bytes, size);
    if (c.size() != 4) return 0;
    std::uint32_t u = 0;
    std::memcpy(&u, c.data(), 4);
    return u;
}

// Decimal, the shortest form, as the headers are read by every file that includes them.
void putArray(std::ofstream& out, const char* name, const std::vector<std::uint16_t>& values) {
    out << "inline constexpr std::uint16_t " << name << "[" << values.size() << "] = {";
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i % 16 == 0 ? "\n" : "") << values[i] << ',';
    out << "\n};\n\n";
}

bool writeHeader(
    const char* path, const std::string& comment,
    const std::vector<std::pair<const char*, const std::vector<std::uint16_t>*>>& arrays,
    std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Made by gbk-tables from the C library's GBK converter when the program is built.\n"
           "#pragma once\n\n#include <cstdint>\n\nnamespace varkel::gbk::table {\n\n"
        << comment;
    if (size > 0) out << "inline constexpr int size = " << size << ";\n";
    for (const auto& [name, values] : arrays)
        putArray(out, name, *values);
    out << "} // namespace varkel::gbk::table\n";
    out.close();
    if (!out) std::fprintf(stderr, "gbk-tables: cannot write %s\n", path);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gbk-tables CODES_HEADER CHARACTERS_HEADER\n");
        return 64;
    }
    const iconv_t toGbk = iconv_open("GBK", "UTF-32LE");
    const iconv_t toUtf32 = iconv_open("UTF-32LE", "GBK");
    if (toGbk == reinterpret_cast<iconv_t>(-1) || toUtf32 == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "gbk-tables: the C library has no GBK converter: %s\n",
                     std::strerror(errno));
        return 1;
    }

    // Encoding: every BMP character beyond ASCII that has a code, in ascending order.
    std::vector<std::uint16_t> characters, codes;
    for (std::uint32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue; // surrogates are no characters
        char in[4];
        std::memcpy(in, &c, 4);
        const std::string code = convert(toGbk, in, 4);
        if (code.empty()) continue;
        if (code.size() > 2) {
            std::fprintf(stderr, "gbk-tables: U+%04X takes %zu bytes\n", c, code.size());
            return 1;
        }
        const auto lead = static_cast<unsigned char>(code[0]);
        characters.push_back(static_cast<std::uint16_t>(c));
        codes.push_back(static_cast<std::uint16_t>(
            code.size() == 1 ? lead : lead << 8 | static_cast<unsigned char>(code[1])));
    }

    // Decoding: the bytes 0x80 to 0xFF alone, and every pair of a lead byte 0x81 to 0xFE and a
    // trail byte 0x40 to 0xFE; 0 where GBK has no character.
    std::vector<std::uint16_t> single, pairs;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char in[1] = {static_cast<char>(b)};
        single.push_back(static_cast<std::uint16_t>(character(toUtf32, in, 1)));
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::uint32_t u = character(toUtf32, in, 2);
            pairs.push_back(static_cast<std::uint16_t>(u < 0x10000 ? u : 0));
        }
    iconv_close(toGbk);
    iconv_close(toUtf32);

    const bool written =
        writeHeader(
            argv[1],
            "// The BMP characters beyond ASCII that GBK has, ascending, and their codes: the\n"
            "// lead byte << 8 | the trail byte, or the one byte below 0x100.\n",
            {{"characters", &characters}, {"codes", &codes}}, characters.size()) &&
        writeHeader(
            argv[2],
            "// The character of each single byte 0x80 to 0xFF, and of each lead byte 0x81 to\n"
            "// 0xFE and trail byte 0x40 to 0xFE at (lead - 0x81) * 191 + trail - 0x40; 0 for\n"
            "// none.\n",
            {{"singleBytes", &single}, {"pairs", &pairs}}, 0);
    return written ? 0 : 1;
}
