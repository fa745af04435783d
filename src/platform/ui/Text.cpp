/*
 * Turns markup into styled runs in a single left-to-right pass. Parse gathers plain characters in
 * a pending string, hands each candidate tag to a Styler that tracks the open styles, and flushes
 * the pending text when a tag is accepted. Whatever the Styler rejects stays in the text, so
 * malformed markup is displayed and never reported as an error. Stripping markup runs the same
 * parser and joins the run texts, which keeps both views of a label in agreement.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace gx {
namespace {

constexpr size_t kMaxTagLength = 32;  // longer "tags" are text
constexpr int kMaxFontSize = 1000;

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

std::string Lower(std::string s) {
    // The cast matters for bytes above 127: std::tolower is undefined for negative values other
    // than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(const std::string& s) {
    // The length check keeps a lone quote from counting as both ends; mismatched quotes are left
    // in place.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 14;
};

// Applies a tag to the style stacks; false when `tag` is not markup (and is shown as text).
class Styler {
public:
    Styler(Color color, int size) {
        colors_.push_back(color);
        sizes_.push_back(size);
    }

    // Tag names match in any case. Bold and italic are counters, so "<b><b>x</b>y" leaves y bold,
    // while colour and size are stacks whose last entry is current.
    bool Apply(const std::string& rawTag) {
        std::string tag = Lower(rawTag);
        if (tag == "b") return ++bold_, true;
        // A closing tag with nothing open is still consumed as markup, and the count stays at 0.
        if (tag == "/b") return bold_ = bold_ > 0 ? bold_ - 1 : 0, true;
        if (tag == "i") return ++italic_, true;
        if (tag == "/i") return italic_ = italic_ > 0 ? italic_ - 1 : 0, true;
        if (tag == "/color") return Pop(colors_), true;
        if (tag == "/size") return Pop(sizes_), true;
        if (tag.rfind("color=", 0) == 0) {
            Color c;
            if (!Text::ParseColor(Unquote(rawTag.substr(6)), c)) return false;
            // The label's own alpha, at the bottom of the stack, scales each tag colour, so fading
            // the label fades coloured text too: alpha 0.5 in the tag on a label at 0.5 gives
            // 0.25.
            c.a *= colors_.front().a;
            colors_.push_back(c);
            return true;
        }
        if (tag.rfind("size=", 0) == 0) {
            std::string v = Unquote(tag.substr(5));
            int n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole value must be a number from 1 to kMaxFontSize. "12px" stops the conversion
            // at "p" and is rejected, so the tag shows as text.
            if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > kMaxFontSize) return false;
            sizes_.push_back(n);
            return true;
        }
        return false;
    }

    Style current() const { return {colors_.back(), bold_ > 0, italic_ > 0, sizes_.back()}; }

private:
    template <class T>
    static void Pop(std::vector<T>& stack) {
        // The base entry is never popped, so back() and front() stay valid however many closing
        // tags arrive.
        if (stack.size() > 1) stack.pop_back();
    }
    std::vector<Color> colors_;
    std::vector<int> sizes_;
    int bold_ = 0;
    int italic_ = 0;
};

void Append(std::vector<Text::Run>& runs, const Style& style, const std::string& text) {
    if (text.empty()) return;
    if (!runs.empty()) {
        Text::Run& last = runs.back();
        // Joining neighbours of equal style keeps the run list short: "a<b></b>b" yields the
        // single run "ab".
        if (last.color == style.color && last.bold == style.bold && last.italic == style.italic &&
            last.size == style.size) {
            last.text += text;
            return;
        }
    }
    runs.push_back({text, style.color, style.bold, style.italic, style.size});
}

bool HexByte(const std::string& s, size_t at, float& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + 2, v, 16);
    // Both characters must be consumed, so "1g" fails after its first digit. ParseColor checks the
    // length beforehand, which keeps at + 2 inside the string.
    if (ec != std::errc() || end != s.data() + at + 2) return false;
    out = static_cast<float>(v) / 255.f;
    return true;
}

// The '>' closing a tag that opens at `open`, looked for only as far as a tag can reach.
size_t FindTagEnd(const std::string& s, size_t open) {
    // The 2 covers the angle brackets, so a tag with 32 characters between them is still found.
    // The limit also bounds the work for each '<' in text that has many of them.
    size_t last = std::min(s.size(), open + kMaxTagLength + 2);
    for (size_t j = open + 1; j < last; ++j)
        if (s[j] == '>') return j;
    return std::string::npos;
}

}  // namespace

bool Text::ParseColor(const std::string& value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return false;
        Color c{0, 0, 0, 1};
        if (!HexByte(value, 1, c.r) || !HexByte(value, 3, c.g) || !HexByte(value, 5, c.b)) return false;
        if (value.size() == 9 && !HexByte(value, 7, c.a)) return false;
        // Written only after all parts have parsed, so a failed call leaves the caller's colour as
        // it was.
        out = c;
        return true;
    }
    std::string name = Lower(value);
    for (const NamedColor& n : kNamedColors) {
        if (name != n.name) continue;
        out = {((n.rgb >> 16) & 0xff) / 255.f, ((n.rgb >> 8) & 0xff) / 255.f, (n.rgb & 0xff) / 255.f, 1};
        return true;
    }
    return false;
}

std::vector<Text::Run> Text::Parse(const std::string& markup, Color baseColor, int baseSize) {
    std::vector<Run> runs;
    Styler styler(baseColor, baseSize);
    // Lowercasing works byte by byte and keeps the length, so an index into one string is valid in
    // the other.
    const std::string lower = Lower(markup);
    std::string pending;
    size_t i = 0;
    while (i < markup.size()) {
        char ch = markup[i];
        size_t close = ch == '<' ? FindTagEnd(markup, i) : std::string::npos;
        if (close == std::string::npos) {
            pending += ch;
            ++i;
            continue;
        }
        std::string tag = markup.substr(i + 1, close - i - 1);
        if (lower.compare(i, close - i + 1, "<noparse>") == 0) {
            size_t end = lower.find("</noparse>", close + 1);
            // An unclosed noparse makes the rest of the markup literal.
            if (end == std::string::npos) end = markup.size();
            // Copied from the original markup to keep its case, and added to pending because
            // noparse does not change the style.
            pending += markup.substr(close + 1, end - close - 1);
            // 10 is the length of "</noparse>".
            i = end == markup.size() ? end : end + 10;
            continue;
        }
        if (tag.find('<') != std::string::npos) {  // "<<b>": the first '<' is text
            pending += ch;
            ++i;
            continue;
        }
        // Taken before Apply changes the styler: in "a<b>c" the "a" must be flushed as plain text
        // although bold is already on by then.
        Style before = styler.current();
        if (!styler.Apply(tag)) {
            // Only the '<' becomes text here; scanning resumes right after it, so the rest of the
            // rejected tag follows as ordinary characters.
            pending += ch;
            ++i;
            continue;
        }
        // Text gathered so far belongs to the style before the tag.
        Append(runs, before, pending);
        pending.clear();
        i = close + 1;
    }
    Append(runs, styler.current(), pending);
    return runs;
}

std::string Text::StripMarkup(const std::string& markup) {
    std::string out;
    // The colour and size passed here have no effect on the result, since only the run texts are
    // kept.
    for (const Run& r : Parse(markup, Color::White(), 14)) out += r.text;
    return out;
}

std::string Text::EscapeMarkup(const std::string& literal) {
    // Each '<' on its own inside noparse: safe even when the text itself contains "</noparse>".
    std::string out;
    for (char c : literal) {
        // "a<b" becomes "a<noparse><</noparse>b", which Parse turns back into "a<b".
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

std::vector<Text::Run> Text::Runs() const {
    // Empty text gives no runs, the same as Parse does for an empty string.
    if (!richText)
        return text.empty() ? std::vector<Run>{} : std::vector<Run>{{text, color, false, false, fontSize}};
    return Parse(text, color, fontSize);
}

std::string Text::displayedText() const { return richText ? StripMarkup(text) : text; }

}  // namespace gx
