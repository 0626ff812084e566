/*
 * Turns catalogue and map bytes in Windows code page 1252 or 1251 into UTF-8 for JSON and SARIF
 * output. DecodeToUtf8 maps each byte to a UTF-16 unit through CharacterOf and encodes it with
 * AppendUtf8. PathToUtf8 first asks IsUtf8 whether a path is valid UTF-8 already and then returns
 * it unchanged. CharacterOf reads any code page other than 1251 as 1252.
 */
#include "cli/code_page.h"

#include <cstdint>

namespace {

// Windows-1252 from 0x80 to 0x9F; from 0xA0 on it is ISO 8859-1, the byte's own value.
const char16_t Western80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Windows-1251 from 0x80 to 0xBF; from 0xC0 on it is А to я in order.
const char16_t Cyrillic80[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t CharacterOf(unsigned char byte, int codePage) {
    if (byte < 0x80) return byte;
    // For 1251, bytes from 0xC0 on run in order from 0x0410, so 0xC5 becomes 0x0415; bytes 0x80 to
    // 0xBF index the table at byte - 0x80.
    if (codePage == 1251) return byte < 0xC0 ? Cyrillic80[byte - 0x80] : char16_t(0x0410 + (byte - 0xC0));
    // Any other code page is read as 1252: bytes from 0xA0 on keep their value, so 0xE9 becomes
    // 0x00E9.
    return byte < 0xA0 ? Western80[byte - 0x80] : char16_t(byte);
}

// Every character of both code pages lies in the Basic Multilingual Plane: three bytes at most.
void AppendUtf8(std::string& out, char16_t character) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        // Two-byte example: 0x00E9 gives 0xC3 (0xC0 | 0x03) and 0xA9 (0x80 | 0x29).
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        // Three-byte example: 0x20AC gives 0xE2, 0x82 and 0xAC.
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte's top bits give the length: 110xxxxx two, 1110xxxx three, 11110xxx four. A
        // stray continuation byte, or a lead of 0xF8 and above, gives 0 and fails.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // A sequence running past the end also fails, so a truncated last character makes the
        // whole string count as not UTF-8.
        if (length == 0 || i + length > bytes.size()) return false;
        // The lead keeps only its payload bits: 0x7F >> length leaves 5 bits for length 2, 4 for
        // length 3 and 3 for length 4.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // For example 0xC0 0x80 decodes to 0, below least[2] = 0x80, and is rejected as overlong.
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

}  // namespace

bool IsKnownCodePage(int codePage) { return codePage == 1252 || codePage == 1251; }

std::string DecodeToUtf8(std::string_view bytes, int codePage) {
    std::string out;
    // Each input byte gives one to three output bytes, so the reserve is a lower bound.
    out.reserve(bytes.size());
    for (char byte : bytes) AppendUtf8(out, CharacterOf(static_cast<unsigned char>(byte), codePage));
    return out;
}

std::string PathToUtf8(std::string_view path, int codePage) {
    // A byte string in the code page that happens to form valid UTF-8 is kept as it is.
    return IsUtf8(path) ? std::string(path) : DecodeToUtf8(path, codePage);
}
