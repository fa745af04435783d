#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/engine/Math.h"

namespace gx {

// Surface look shared by any number of shapes; switching a keyword changes them all.
class Material {
public:
    explicit Material(std::string name = "", Color color = Color::White())
        : name(std::move(name)), color(color) {}

    std::string name;
    Color color;
    Color emissionColor = Color::Black();
    float smoothness = 0.3f;
    // Drawn solid whatever the colour's alpha: car paint scales alpha with its shade.
    bool opaque = false;

    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
    // Emission counts only while "_EMISSION" is on.
    Color EffectiveEmission() const { return IsKeywordEnabled("_EMISSION") ? emissionColor : Color::Black(); }

private:
    std::set<std::string> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace gx
