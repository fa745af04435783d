#pragma once

#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace gx {

class Graphic;
class Text;

// A one-line text entry. Typing and SetText both keep to the content type and the character limit
// (counted in characters, not bytes); control characters and broken UTF-8 never get in. The text
// label shows the text literally (rich text off), so typed markup is never interpreted.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };

    int characterLimit = 0;  // 0 = no limit
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

    bool isFocused() const { return focused_; }
    // A click into the field (a script's type step does this first).
    bool Focus();
    // Typing at the end of the text, as the keyboard or a script does. Characters the content type
    // refuses and those past the limit are dropped. False when the field cannot be operated.
    bool TypeText(const std::string& typed);
    // Removes the last character.
    bool Backspace();
    // Return, or focus leaving the field: ends the edit and raises onEndEdit.
    bool Submit();

    // Counts UTF-8 characters.
    static size_t CharacterCount(const std::string& utf8);

protected:
    void OnCreate() override { UpdateLabel(); }

private:
    void Set(const std::string& text, bool notify);
    // `text` with every character the field refuses dropped, appended to `base`.
    std::string Filter(std::string base, const std::string& text) const;
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
};

}  // namespace gx
