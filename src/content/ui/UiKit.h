#pragma once

#include <string>

#include "content/ui/Theme.h"
#include "platform/engine/Math.h"

namespace gx {
class Engine;
class GameObject;
class Transform;
class Text;
class Image;
class Button;
class ScrollRect;
}  // namespace gx

namespace gx::content {

// Builders for the authored interface: every element gets a RectTransform placed by anchor point,
// offset and size, and the theme's look (rounded panels and buttons, the type scale's sizes).
struct Place {
    Vector2 anchor{0.5f, 0.5f};  // anchors and pivot
    Vector2 offset;
    Vector2 size{100, 100};
    static Place Fill() { return {{-1, -1}, {}, {}}; }  // stretch over the parent
};

GameObject* MakeCanvas(Engine& engine, const std::string& name, int sortOrder, Transform* parent = nullptr);
// A panel that fills its parent keeps square corners (a screen shade); others are rounded.
GameObject* MakePanel(Engine& engine, const std::string& name, Transform* parent, Place place, Color color);
Text* MakeLabel(Engine& engine, const std::string& name, Transform* parent, Place place,
                const std::string& text, int fontSize = theme::kFontBody, Color color = theme::kText);
// A vertical scroll view clipped to its frame: `content` (anchored to the top, stretched across)
// holds the lines.
struct ScrollList {
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
};
ScrollList MakeScrollList(Engine& engine, const std::string& name, Transform* parent, Place place,
                          Color color);
Button* MakeButton(Engine& engine, const std::string& name, Transform* parent, Place place,
                   const std::string& label, Color color = theme::kPrimary);

}  // namespace gx::content
