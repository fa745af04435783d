#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gx {

class Engine;
class GameObject;

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    std::vector<GameObject*> roots;  // hierarchy order
};

// Builds a scene's objects; runs inside a construction scope, so every object exists before any
// component's OnCreate.
using SceneBuilder = std::function<void(Engine&)>;

// Polled once per frame by whoever started the load.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

}  // namespace gx
