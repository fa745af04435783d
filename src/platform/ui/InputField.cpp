/*
 * Holds one line of UTF-8 text. TypeText and Set pass input through Filter, which splits it with
 * SequenceLength, asks Validate about each character and applies the limit, while Backspace cuts a
 * whole character from the end. A change is stored, then shown in the label and placeholder, and
 * only then announced through onValueChanged, which Set skips when told to. Focus and TypeText set
 * the focus flag; Submit clears it.
 */
#include "platform/ui/InputField.h"

#include <cctype>

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
size_t SequenceLength(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so three bytes. A stray
    // continuation byte matches nothing and gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // This must come before the checks below, which read up to n - 1 bytes past i.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && b < 0xC2) return 0;                          // overlong
    if (n == 3 && b == 0xE0 && byte(i + 1) < 0xA0) return 0;   // overlong
    if (n == 3 && b == 0xED && byte(i + 1) >= 0xA0) return 0;  // surrogate
    // Rejects values above U+10FFFF and overlong four-byte forms.
    if (n == 4 && (b > 0xF4 || (b == 0xF0 && byte(i + 1) < 0x90) || (b == 0xF4 && byte(i + 1) >= 0x90)))
        return 0;
    return n;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The character to add for `ch` typed after `text`, or empty when the content type refuses it.
std::string Validate(InputField::ContentType type, const std::string& text, const std::string& ch) {
    using CT = InputField::ContentType;
    bool ascii = ch.size() == 1;
    // Needs a non-empty `ch`; Filter calls this only with a sequence of at least one byte.
    char c = ch[0];
    if (ascii && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) return {};  // one line, no controls
    switch (type) {
        case CT::Standard:
            return ch;
        case CT::IntegerNumber:
            if (ascii && IsDigit(c)) return ch;
            // A minus sign is accepted only as the first character.
            if (ascii && c == '-' && text.empty()) return ch;
            return {};
        case CT::Alphanumeric:
            return ascii && (IsAsciiLetter(c) || IsDigit(c)) ? ch : std::string{};
        case CT::Name: {
            char prev = text.empty() ? ' ' : text.back();
            bool afterBreak = prev == ' ' || prev == '\'';
            if (!ascii) return ch;  // letters of other scripts keep their case
            if (IsAsciiLetter(c)) {
                // Words start upper case; the rest of a word is lower case.
                char shaped =
                    text.empty() || prev == ' '
                        ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                        : (afterBreak ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
                return std::string(1, shaped);
            }
            // One apostrophe is allowed in the whole text, and not at the start or after a space.
            if (c == '\'' && !text.empty() && !afterBreak && text.find('\'') == std::string::npos) return ch;
            if (c == ' ' && !text.empty() && !afterBreak) return ch;
            return {};
        }
    }
    return {};
}

}  // namespace

size_t InputField::CharacterCount(const std::string& utf8) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = SequenceLength(utf8, i);
        // A broken byte advances the scan by one but is not counted, matching what Filter drops.
        i += n ? n : 1;
        count += n ? 1 : 0;
    }
    return count;
}

std::string InputField::Filter(std::string base, const std::string& text) const {
    size_t count = CharacterCount(base);
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {  // broken byte: skipped
            ++i;
            continue;
        }
        // With limit 3 and base "ab", typing "cd" adds "c" and stops at "d".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Validating against the growing `base` lets each character see those accepted just before
        // it.
        std::string ch = Validate(contentType, base, text.substr(i, n));
        // Advances before the refusal check; otherwise a refused character would loop forever.
        i += n;
        if (ch.empty()) continue;
        base += ch;
        ++count;
    }
    return base;
}

void InputField::Set(const std::string& text, bool notify) {
    std::string filtered = Filter({}, text);
    // Compares the filtered text, so input that filters down to the current text raises nothing.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    UpdateLabel();
    if (notify) onValueChanged.Raise(text_);
}

bool InputField::Focus() {
    if (!IsInteractable()) return false;
    focused_ = true;
    return true;
}

bool InputField::TypeText(const std::string& typed) {
    if (!IsInteractable() || readOnly) return false;
    // Typing takes focus even if every character is then refused.
    focused_ = true;
    std::string next = Filter(text_, typed);
    if (next != text_) {
        text_ = std::move(next);
        UpdateLabel();
        onValueChanged.Raise(text_);
    }
    return true;
}

bool InputField::Backspace() {
    if (!IsInteractable() || readOnly) return false;
    if (text_.empty()) return true;
    // Steps back over continuation bytes to the lead byte: for C3 A9 the cut moves from A9 to C3
    // and both go.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    UpdateLabel();
    onValueChanged.Raise(text_);
    return true;
}

bool InputField::Submit() {
    // readOnly is not checked, so a read-only field can still end its edit.
    if (!IsInteractable()) return false;
    focused_ = false;
    onEndEdit.Raise(text_);
    return true;
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        label->richText = false;
        label->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace gx
