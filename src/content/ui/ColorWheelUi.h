#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gx {
class Engine;
class GameObject;
class SpriteAtlas;
class Transform;
class GX_UIModificationColorWheel;
}  // namespace gx

namespace gx::content {

inline constexpr const char* kColorWheelSprite = "ui/color_wheel";

// The paint picker's authored values ("UI/ColorWheel").
struct ColorWheelSettings {
    static constexpr const char* kAssetType = "ColorWheelSettings";
    static constexpr const char* kResourceName = "UI/ColorWheel";
    int price = 1500;       // coins for a colour
    int pictureSize = 256;  // pixels along each side of the wheel picture
    static std::optional<ColorWheelSettings> FromJson(const nlohmann::json& json, std::string& error);
};

// A hue and saturation wheel at full brightness, `size` pixels square, rows from the top: hue goes
// round from red at the right, saturation grows from white at the centre to the rim. Outside the disc
// the pixels carry the rim's colour, fully transparent, so a pick there is still the rim's hue.
std::vector<std::uint8_t> ColorWheelPixels(int size);

// Generates the wheel picture into the atlas under kColorWheelSprite.
void RegisterColorWheelSprite(SpriteAtlas& atlas, int size);

// The paint picker under `parent`: the wheel picture with its handle, the brightness slider below it
// and the price tag that buys the picked colour. `currentCar` answers the car the menu is showing.
// Objects: "ColorWheel" (the picture and the handle's frame) with "Handle"/"Middle",
// "BrightnessSlider", "PriceTag" (the buy button) with its "Text".
GX_UIModificationColorWheel* BuildColorWheel(Engine& engine, Transform& parent,
                                             std::function<GameObject*()> currentCar);

}  // namespace gx::content
