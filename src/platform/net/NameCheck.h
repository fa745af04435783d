#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gx {

// The verdict on a name a player chose (nickname, room name). Limits count characters, not bytes,
// so a Cyrillic or Greek name gets as many letters as a Latin one.
struct NameCheck {
    bool ok = false;
    std::string name;     // the name as it will be used: control characters removed
    std::string problem;  // why it was refused, for the player

    // Refuses invalid UTF-8, a name longer than `maxChars` characters (or than the wire's bound in
    // bytes) and, unless `allowEmpty`, a name with nothing left once control characters are gone.
    // `what` names the thing in the problem text ("nickname", "room name").
    static NameCheck Of(std::string_view text, size_t maxChars, bool allowEmpty, const char* what);
};

// Characters (code points) in UTF-8 text; std::string::npos when it is not valid UTF-8.
size_t Utf8Length(std::string_view text);

// Text from a client made safe for a one-line log: in single quotes, with quotes, backslashes,
// control characters and invalid bytes written as escapes, so it can never start a forged line.
std::string QuoteForLog(std::string_view text);

}  // namespace gx
