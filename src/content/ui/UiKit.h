#pragma once

#include <string>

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
// offset and size.
struct Place {
    Vector2 anchor{0.5f, 0.5f};  // anchors and pivot
    Vector2 offset;
    Vector2 size{100, 100};
    static Place Fill() { return {{-1, -1}, {}, {}}; }  // stretch over the parent
};

// The interface's shared colours, so that every screen looks like the same game.
namespace colors {
inline constexpr Color kGreen{0.1f, 0.5f, 0.2f, 1};  // go, confirm
inline constexpr Color kRed{0.6f, 0.12f, 0.1f, 1};   // back, leave, kick
inline constexpr Color kFieldColor{0.9f, 0.92f, 0.96f, 1};
inline constexpr Color kFieldText{0.05f, 0.05f, 0.1f, 1};
}  // namespace colors

GameObject* MakeCanvas(Engine& engine, const std::string& name, int sortOrder, Transform* parent = nullptr);
GameObject* MakePanel(Engine& engine, const std::string& name, Transform* parent, Place place, Color color);
Text* MakeLabel(Engine& engine, const std::string& name, Transform* parent, Place place,
                const std::string& text, int fontSize = 36, Color color = Color::White());
// A vertical scroll view clipped to its frame: `content` (anchored to the top, stretched across)
// holds the lines.
struct ScrollList {
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
};
ScrollList MakeScrollList(Engine& engine, const std::string& name, Transform* parent, Place place,
                          Color color);
Button* MakeButton(Engine& engine, const std::string& name, Transform* parent, Place place,
                   const std::string& label, Color color = {0.1f, 0.25f, 0.6f, 1});

}  // namespace gx::content
