/*
 * Turns colours into Base64 text and back, and formats them for reading. Encoding packs a tag and
 * four floats into bytes, then into text; decoding reverses those steps and checks each layer
 * before the next one reads it. Both reading functions share the same decoder and fall back to a
 * clear colour, differing only in what they log. The byte order and component order must match on
 * both sides, or colours already saved would change.
 */
#include "game/profile/StoredColor.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace gx {
namespace {

// Base64 by hand: a few lines, and none of our Debian libraries offers a plain strict codec.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kFloatArrayTag = 0;
constexpr std::size_t kColorBytes = 1 + 4 * 4;

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Rounds up to whole groups: 17 bytes give (17 + 2) / 3 * 4 = 24 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Three bytes fill 24 bits from the top. Missing bytes of a short last group stay zero,
        // and their characters become '=' below.
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (left > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
        if (left > 2) group |= bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// Returns the character's six-bit value, or -1 outside the alphabet, which includes '='.
int Sextet(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Strict: whole groups of four, alphabet characters only, '=' only as the last one or two.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The length is a non-zero multiple of four here, so the second-last character exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be short. For 24 characters with one '=', five groups give 15
        // bytes and the last gives 2, making 17.
        const std::size_t real = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            // Padding positions count as zero bits; an '=' anywhere else goes through Sextet and
            // is rejected.
            const int value = j < real ? Sextet(text[i + j]) : 0;
            if (value < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (real > 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (real > 3) bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

void PutFloat(std::vector<std::uint8_t>& bytes, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Shifting sends the lowest byte first whatever the machine's byte order: 1.0f is 0x3F800000,
    // stored as 00 00 80 3F.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// The caller must make sure that four bytes exist from `at`; there is no range check here.
float FloatAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < 4; ++k) bits |= std::uint32_t{bytes[at + k]} << (8 * k);
    return std::bit_cast<float>(bits);
}

// The floats of a stored array, or nothing (with the reason) when the text is not one.
std::optional<std::vector<float>> DecodeFloats(const std::string& text, std::string* problem) {
    // Empty text counts as an empty array, not as an error, so a colour that was never saved reads
    // as clear without a warning.
    if (text.empty()) return std::vector<float>{};
    const auto bytes = DecodeBase64(text);
    // Each rejecting branch writes through `problem`, so it must not be null.
    if (!bytes) {
        *problem = "not valid Base64";
    } else if ((bytes->size() - 1) % 4 != 0 || bytes->empty()) {
        *problem = std::to_string(bytes->size()) + " bytes do not form a float array";
    } else if ((*bytes)[0] != kFloatArrayTag) {
        *problem = "array tag " + std::to_string((*bytes)[0]) + " is not a float array";
    } else {
        std::vector<float> floats;
        // Starts after the tag byte. The size check above guarantees whole floats: 17 bytes are
        // read at offsets 1, 5, 9 and 13.
        for (std::size_t at = 1; at < bytes->size(); at += 4) floats.push_back(FloatAt(*bytes, at));
        return floats;
    }
    return std::nullopt;
}

Color ColorFrom(const std::vector<float>& floats) {
    // Fewer than four floats is a valid array but not a colour, so nothing is logged; floats
    // beyond the fourth are ignored.
    if (floats.size() < 4) return Color::Clear();
    return {floats[0], floats[1], floats[2], floats[3]};
}

void AppendFixed3(std::string& out, float value) {
    std::array<char, 64> buffer{};
    // to_chars ignores the locale. The largest float has 39 digits before the dot, so with sign,
    // dot and decimals it needs 44 of the 64 characters.
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 3);
    out.append(buffer.data(), ec == std::errc() ? end : buffer.data());
}

}  // namespace

std::string EncodeColor(const Color& color) {
    std::vector<std::uint8_t> bytes{kFloatArrayTag};
    bytes.reserve(kColorBytes);
    // This order is the stored format; ColorFrom reads the components back by the same positions.
    for (float component : {color.r, color.g, color.b, color.a}) PutFloat(bytes, component);
    return EncodeBase64(bytes);
}

Color DecodeColor(const std::string& text) {
    std::string problem;
    const auto floats = DecodeFloats(text, &problem);
    if (!floats) {
        // Only the first 64 characters are logged, so a long damaged text cannot flood the log.
        Log::Warning("stored colour \"", text.substr(0, 64), "\" rejected: ", problem);
        return Color::Clear();
    }
    return ColorFrom(*floats);
}

std::string ColorText(const Color& color) {
    std::string text = "RGBA(";
    AppendFixed3(text, color.r);
    text += ", ";
    AppendFixed3(text, color.g);
    text += ", ";
    AppendFixed3(text, color.b);
    text += ", ";
    AppendFixed3(text, color.a);
    text += ')';
    return text;
}

Color GetColor(const PrefsStore& prefs, const std::string& key) {
    const std::string text = prefs.GetString(key);
    std::string problem;
    const auto floats = DecodeFloats(text, &problem);
    if (!floats) {
        Log::Warning("stored colour '", key, "' rejected: ", problem);
        return Color::Clear();
    }
    return ColorFrom(*floats);
}

void SetColor(PrefsStore& prefs, const std::string& key, const Color& color) {
    prefs.SetString(key, EncodeColor(color));
}

}  // namespace gx
