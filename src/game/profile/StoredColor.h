#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {

// Saved colours are standard Base64 text of 17 bytes: an array tag 0 (float array), then red, green,
// blue and alpha as little-endian IEEE-754 floats.
std::string EncodeColor(const Color& color);

// (0, 0, 0, 0) for an empty text, for text that is not strict Base64 or not a float array (logged),
// and for an array of fewer than four floats.
Color DecodeColor(const std::string& text);

// "RGBA(1.000, 0.500, 0.000, 1.000)": fixed three decimals with a dot, whatever the process locale.
std::string ColorText(const Color& color);

// The stored colour under `key`; an absent key reads (0, 0, 0, 0).
Color GetColor(const PrefsStore& prefs, const std::string& key);
void SetColor(PrefsStore& prefs, const std::string& key, const Color& color);

}  // namespace gx
