#include "diagrams/png.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>

namespace {

// The compressor asserts on a failed allocation and then goes on with none: failing as any
// other allocation of the program does is better.
void* allocate(std::size_t size) {
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* reallocate(void* old, std::size_t size) {
    void* p = std::realloc(old, size);
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

// Only stb's zlib compressor is used; the chunks are framed below, for the resolution and the
// 4-bit pixels that its PNG writer does not write.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STBIW_MALLOC(size) allocate(size)
#define STBIW_REALLOC(p, size) reallocate(p, size)
#define STBIW_FREE(p) std::free(p)
#include <stb_image_write.h>

namespace varkel::diagrams {
namespace {

// How hard the compressor looks for a repeat: the length of its hash chains is twice this. Its
// least, 5, makes the diagrams' files a few hundredths larger than its default 8, in four
// fifths of the time.
constexpr int compressorQuality = 5;

constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void put32(std::string& out, std::uint32_t v) {
    for (const int shift : {24, 16, 8, 0})
        out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk: its length, type, data and the CRC of type and data.
void putChunk(std::string& out, std::string_view type, std::string_view data) {
    put32(out, std::uint32_t(data.size()));
    const std::size_t from = out.size();
    out += type;
    out += data;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < out.size(); ++i)
        crc = crcTable[(crc ^ static_cast<unsigned char>(out[i])) & 0xFF] ^ (crc >> 8);
    put32(out, crc ^ 0xFFFFFFFFu);
}

} // namespace

std::string encodePng(const Image& image, int dotsPerInch) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.pixels.size() != std::size_t(w) * std::size_t(h)) return {};
    // Each row: filter type 0 (none, as the standard advises below 8 bits), then two pixels a
    // byte, the first in the high nibble.
    const std::size_t rowBytes = 1 + (std::size_t(w) + 1) / 2;
    std::string rows(rowBytes * std::size_t(h), '\0');
    // The level of each gray, or 16 for one that is none of the sixteen.
    static constexpr std::array<std::uint8_t, 256> levels = [] {
        std::array<std::uint8_t, 256> l{};
        for (int g = 0; g < 256; ++g)
            l[std::size_t(g)] = std::uint8_t(g % grayStep == 0 ? g / grayStep : 16);
        return l;
    }();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = image.pixels.data() + std::size_t(y) * std::size_t(w);
        char* row = rows.data() + std::size_t(y) * rowBytes + 1;
        unsigned stray = 0;
        int x = 0;
        for (; x + 1 < w; x += 2) {
            const unsigned high = levels[p[x]], low = levels[p[x + 1]];
            stray |= high | low;
            row[x / 2] = static_cast<char>(high << 4 | low);
        }
        if (x < w) {
            stray |= levels[p[x]];
            row[x / 2] = static_cast<char>(levels[p[x]] << 4);
        }
        if (stray & 16) return {};
    }
    int size = 0;
    unsigned char* zlib = stbi_zlib_compress(reinterpret_cast<unsigned char*>(rows.data()),
                                             int(rows.size()), &size, compressorQuality);
    if (!zlib) throw std::bad_alloc();
    const std::string_view compressed(reinterpret_cast<const char*>(zlib), std::size_t(size));

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, std::uint32_t(w));
    put32(header, std::uint32_t(h));
    header += std::string_view("\x04\x00\x00\x00\x00", 5); // 4-bit gray, deflate, no interlace
    putChunk(png, "IHDR", header);
    // Dots per metre, rounded, in both directions; unit 1 is the metre.
    std::string resolution;
    const auto perMetre = std::uint32_t((std::int64_t(dotsPerInch) * 10000 + 127) / 254);
    put32(resolution, perMetre);
    put32(resolution, perMetre);
    resolution += '\x01';
    putChunk(png, "pHYs", resolution);
    try {
        putChunk(png, "IDAT", compressed);
    } catch (...) {
        std::free(zlib);
        throw;
    }
    std::free(zlib);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace varkel::diagrams
