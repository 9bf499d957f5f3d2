/*
 * Converts text between Windows-1252 and UTF-8 by way of single code points, and counts or cuts
 * UTF-8 text by character. Both directions share one table for the bytes 80h to 9Fh; the other
 * bytes equal their code points. The strict decoder reports malformed input as length 0: the
 * conversion to Windows-1252 stops there, while counting and cutting step over one byte and go on.
 */
#include "platform/util/charset.h"

#include <cstdint>

namespace {

// Unicode code points of the bytes 80h..9Fh in Windows-1252.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one character at `pos`; returns its length in bytes, 0 when the bytes there are not valid UTF-8.
std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& cp) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t b0 = byte(pos);
    std::size_t len;
    // The smallest code point that needs this length; a lower result is an overlong form, such as
    // C0 80 for 0.
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads up to `len` bytes without looking at the end of the
    // text.
    if (pos + len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        std::uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Returns the byte, or -1 when there is none. 0x20AC is entry 0 of the table and gives 80h; 0x0080
// is not in the table and gives -1.
int ToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char c : cp1252) {
        // A plain char may be signed; without the cast bytes from 80h up could turn negative and
        // miss the table.
        auto b = static_cast<std::uint8_t>(c);
        AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        std::size_t len = DecodeUtf8(utf8, pos, cp);
        if (len == 0) return false;
        int b = ToCp1252(cp);
        if (b < 0) return false;
        out += static_cast<char>(b);
        pos += len;
    }
    return true;
}

bool IsCp1252Text(std::string_view utf8) {
    std::string scratch;
    return Utf8ToCp1252(utf8, scratch);
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) {
        char32_t cp = 0;
        std::size_t len = DecodeUtf8(utf8, pos, cp);
        // Moving at least one byte on invalid input keeps the loop from standing still.
        pos += len ? len : 1;
    }
    return count;
}

// Steps exactly as Utf8Length does, so a text whose count is at most `maxChars` comes back whole.
// Cutting the bytes 61 C3 A9 62 to 2 characters stops at `pos` 3, after the two-byte character.
std::string Utf8Cut(std::string_view utf8, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < utf8.size() && count < maxChars; ++count) {
        char32_t cp = 0;
        std::size_t len = DecodeUtf8(utf8, pos, cp);
        pos += len ? len : 1;
    }
    return std::string(utf8.substr(0, pos));
}
