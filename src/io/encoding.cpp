#include "io/encoding.h"

#include <QList>
#include <QString>
#include <QStringEncoder>

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace varkel::io {
namespace {

std::size_t reportSize(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    return size;
}

std::string utf8Report(const std::vector<std::string>& lines) {
    std::string out;
    out.reserve(reportSize(lines));
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// Qt hands GBK to ICU; a Qt built without ICU knows no GBK at all.
QStringEncoder gbkEncoder() {
    return QStringEncoder("GBK", QStringConverter::Flag::Stateless);
}

constexpr std::uint16_t unknown = 0;
constexpr std::uint16_t unencodable = 0xFFFF; // no GBK code has 0xFF as its second byte
constexpr char32_t malformed = 0xFFFFFFFF;

// GBK codes of BMP characters as lead byte << 8 | trail byte, or the single byte alone. A report
// uses a few hundred distinct characters: looking each up here once ICU has told it is several
// times faster than converting every report through ICU. Concurrent callers can at worst store
// the same answer twice.
std::array<std::atomic<std::uint16_t>, 0x10000> known{};

bool inBmp(char32_t c) {
    return c < 0x10000 && (c < 0xD800 || c >= 0xE000);
}

std::uint16_t gbkCode(char32_t c) {
    if (!inBmp(c)) return unencodable; // GBK has nothing outside the BMP
    return known[c].load(std::memory_order_relaxed);
}

// Splits ICU's bytes for chars back into one code each: a byte 0x81 to 0xFE leads a pair.
bool learnFrom(const QByteArray& bytes, QStringView chars) {
    std::vector<std::uint16_t> codes;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<std::uint8_t>(bytes[i++]);
        const bool pair = lead >= 0x81 && lead <= 0xFE && i < bytes.size();
        codes.push_back(pair ? std::uint16_t(lead << 8 | std::uint8_t(bytes[i++])) : lead);
    }
    if (codes.size() != std::size_t(chars.size())) return false;
    for (std::size_t i = 0; i < codes.size(); ++i)
        known[chars[qsizetype(i)].unicode()].store(codes[i], std::memory_order_relaxed);
    return true;
}

// One ICU call for all characters not yet known, so that a short-lived process pays little;
// one call per character only when some character has no GBK code.
void learn(QStringView chars) {
    QStringEncoder gbk = gbkEncoder();
    const QByteArray bytes = gbk.encode(chars);
    if (!gbk.hasError() && learnFrom(bytes, chars)) return;
    for (const QChar c : chars) {
        QStringEncoder one = gbkEncoder();
        const QByteArray b = one.encode(QStringView(&c, 1));
        if (one.hasError() || !learnFrom(b, QStringView(&c, 1)))
            known[c.unicode()].store(unencodable, std::memory_order_relaxed);
    }
}

void learnCharactersOf(const std::vector<std::string>& lines) {
    std::vector<bool> listed(0x10000);
    QString unknowns;
    for (const auto& line : lines) {
        for (const QChar c : QString::fromUtf8(line)) {
            const char16_t u = c.unicode();
            if (u < 0x80 || gbkCode(u) != unknown || listed[u]) continue; // ASCII needs no code
            listed[u] = true;
            unknowns += c;
        }
    }
    learn(unknowns);
}

// The code point of the multi-byte sequence at s[i], moving i past it.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(s[i]);
    if ((lead & 0xF0) == 0xE0 && s.size() - i >= 3) {
        // Three bytes, as nearly every Chinese character and full-width mark takes.
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        const auto b2 = static_cast<unsigned char>(s[i + 2]);
        if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            const char32_t c = (lead & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
            i += 3;
            return c < 0x800 ? malformed : c;
        }
    }
    const std::size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC0 || length == 0 || s.size() - i < length) return malformed;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return malformed;
        c = c << 6 | (b & 0x3F);
    }
    i += length;
    return c < least[length] ? malformed : c;
}

// Puts the GBK bytes of a UTF-8 text at p, which has room for as many bytes as the text has:
// no character takes more bytes in GBK than in UTF-8. nullptr when one has no GBK code, or none
// known yet.
char* putGbk(char* p, std::string_view utf8) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) >= 0x80) {
            const std::uint16_t code = gbkCode(decodeUtf8(utf8, i));
            if (code == unencodable || code == unknown) return nullptr;
            if (code > 0xFF) *p++ = static_cast<char>(code >> 8);
            *p++ = static_cast<char>(code & 0xFF);
        } else if (std::uint64_t word = 0; utf8.size() - i >= sizeof word) {
            // Most of a report is ASCII, the same in GBK: eight bytes are copied at once and
            // p moves past those before the first non-ASCII one. p trails the text's bytes,
            // so the room for them covers the eight.
            std::memcpy(&word, utf8.data() + i, sizeof word);
            std::memcpy(p, &word, sizeof word);
            const int ascii = std::countr_zero(word & 0x8080808080808080) / 8;
            p += ascii;
            i += static_cast<std::size_t>(ascii);
        } else {
            *p++ = utf8[i++];
        }
    }
    return p;
}

// Only on the failure path: finds the first character GBK lacks, so the message can show it.
std::string unencodableMessage(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const char32_t c : QString::fromUtf8(lines[i]).toUcs4()) {
            const std::string one = QString::fromUcs4(&c, 1).toStdString();
            char room[8];
            if (putGbk(room, one)) continue;
            return "报告第 " + std::to_string(i + 1) + " 行的字符“" + one + "”（U+" +
                   QString::number(uint(c), 16).toUpper().rightJustified(4, '0').toStdString() +
                   "）无法用 GBK 编码，报告未写入";
        }
    }
    return "报告无法用 GBK 编码，报告未写入";
}

// The report in GBK if every character's code is known already.
std::optional<std::string> knownGbk(const std::vector<std::string>& lines) {
    std::string out(reportSize(lines), '\0');
    char* p = out.data();
    for (const auto& line : lines) {
        if (!(p = putGbk(p, line))) return std::nullopt;
        *p++ = '\r';
        *p++ = '\n';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

EncodeResult gbkReport(const std::vector<std::string>& lines) {
    static const bool available = gbkEncoder().isValid();
    if (!available) return {std::nullopt, "本机的 Qt 不支持 GBK 编码，报告未写入"};
    std::optional<std::string> bytes = knownGbk(lines);
    if (!bytes) {
        learnCharactersOf(lines);
        bytes = knownGbk(lines);
    }
    if (!bytes) return {std::nullopt, unencodableMessage(lines)};
    return {std::move(bytes), {}};
}

} // namespace

EncodeResult encodeReport(const std::vector<std::string>& lines, Encoding encoding) {
    if (encoding == Encoding::Utf8) return {utf8Report(lines), {}};
    return gbkReport(lines);
}

} // namespace varkel::io
