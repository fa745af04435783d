/*
 * Checks and escapes UTF-8 text chosen by players. Decode reads one code point at a time, and the
 * public functions are loops over it that differ in how they treat invalid bytes: Utf8Length gives
 * npos, NameCheck::Of refuses the name, and QuoteForLog escapes the byte and goes on. IsControl is
 * shared, so the characters dropped from names are the ones escaped in logs.
 */
#include "platform/net/NameCheck.h"

#include <cstdint>
#include <cstdio>

#include "platform/net/RoomProtocol.h"

namespace gx {
namespace {

// Decodes one code point at `at`; returns its length in bytes, 0 when the bytes are not valid UTF-8.
size_t Decode(std::string_view text, size_t at, char32_t* out) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    char32_t cp = 0;
    // Smallest code point that needs this many bytes. C0 80 decodes to 0, below the two-byte
    // minimum of 0x80, and is refused as overlong.
    char32_t min = 0;
    if (lead < 0x80) {
        *out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // Each trailing byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past Unicode are not UTF-8.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    *out = cp;
    return length;
}

// Characters that move the cursor, end lines or reorder text: never part of a name.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        char32_t cp = 0;
        const size_t n = Decode(text, at, &cp);
        if (n == 0) return std::string::npos;
        at += n;
    }
    return count;
}

NameCheck NameCheck::Of(std::string_view text, size_t maxChars, bool allowEmpty, const char* what) {
    NameCheck check;
    size_t chars = 0;
    for (size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const size_t n = Decode(text, at, &cp);
        if (n == 0) {
            check.problem = std::string(what) + " is not valid UTF-8 text";
            return check;
        }
        if (!IsControl(cp)) {
            check.name.append(text.substr(at, n));
            ++chars;
        }
        at += n;
    }
    // Both limits apply to the cleaned name, so removed control characters don't count. The byte
    // bound is separate because one character can take four bytes.
    if (chars > maxChars || check.name.size() > wire::kMaxName) {
        check.problem = std::string(what) + " longer than " + std::to_string(maxChars) + " characters";
    } else if (chars == 0 && !allowEmpty) {
        check.problem = std::string(what) + " is empty";
    } else {
        check.ok = true;
    }
    return check;
}

std::string QuoteForLog(std::string_view text) {
    std::string out = "'";
    for (size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const size_t n = Decode(text, at, &cp);
        char escaped[12];
        if (n == 0) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<uint8_t>(text[at]));
            out += escaped;
            // Skips just the bad byte, so valid text right after it is still shown: FF 61 becomes
            // \xFFa.
            ++at;
            continue;
        }
        if (cp == '\'' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (IsControl(cp)) {
            std::snprintf(escaped, sizeof escaped, cp < 0x100 ? "\\x%02X" : "\\u%04X",
                          static_cast<unsigned>(cp));
            out += escaped;
        } else {
            out.append(text.substr(at, n));
        }
        at += n;
    }
    return out + "'";
}

}  // namespace gx
