#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace gx {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label. With `richText` on, the simple tags <color=#RRGGBB> (or #RRGGBBAA, or a colour name),
// <b>, <i>, <size=N> and their closing tags style the text, and <noparse>...</noparse> shows its
// inside literally; anything else that looks like a tag is shown as it stands. Labels that show what
// players typed (nicknames, chat) either turn `richText` off or pass the typed part through
// EscapeMarkup, so a name like "<color=red>X" is shown exactly as typed.
class Text : public Graphic {
public:
    struct Run {
        std::string text;
        Color color;
        bool bold = false;
        bool italic = false;
        int size = 14;
        bool operator==(const Run&) const = default;
    };

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    // What the renderer draws: styled runs in order (one literal run when rich text is off).
    std::vector<Run> Runs() const;
    // The characters a player sees, without markup.
    std::string displayedText() const;

    static std::vector<Run> Parse(const std::string& markup, Color baseColor, int baseSize);
    static std::string StripMarkup(const std::string& markup);
    // Makes `literal` show as typed inside a rich-text label.
    static std::string EscapeMarkup(const std::string& literal);
    // A colour tag's value: "#RRGGBB", "#RRGGBBAA" or a name ("red", "gray"...).
    static bool ParseColor(const std::string& value, Color& out);
};

}  // namespace gx
