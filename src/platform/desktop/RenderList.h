#pragma once

#include <array>
#include <vector>

#include "platform/desktop/Mat4.h"
#include "platform/engine/Light.h"
#include "platform/engine/Math.h"
#include "platform/engine/Shape.h"
#include "platform/sky/SkyController.h"

namespace gx {

class Engine;
class Camera;

// What the renderer sees of the camera this frame.
struct CameraView {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60, nearClip = 0.3f, farClip = 1000, aspect = 16.f / 9.f;
    Color background{0.45f, 0.62f, 0.85f, 1};
    Mat4 view, projection, viewProjection;
    Frustum frustum;

    static CameraView From(const Camera& camera, float aspect);
};

// One shape as the GPU draws it: its model matrix, colour and emission (w: smoothness).
struct GpuInstance {
    Mat4 model;
    Color color;
    Color emission;
};
static_assert(sizeof(GpuInstance) == 24 * sizeof(float));

struct ShapeItem {
    Shape::Kind kind = Shape::Kind::Box;
    MeshPtr mesh;  // Kind::Mesh only
    GpuInstance gpu;
    Vector3 center;  // world centre of the bounding sphere
    float radius = 0;
    bool castShadows = true;
    bool transparent = false;
};

struct LightItem {
    Light::Kind kind = Light::Kind::Point;
    Vector3 position;
    Vector3 direction;  // where the light shines (directional, spot)
    Vector3 color;      // colour times intensity
    float range = 10;
    float cosOuter = -1, cosInner = -1;  // spot cone; -1 for point lights
    bool shadows = false;
};

// The frame's drawable scene, gathered from the engine without touching GL: every active shape, the
// sun and the point and spot lights that matter most for this camera.
class RenderList {
public:
    static constexpr int kKinds = 4;  // the primitive kinds; mesh shapes batch by their mesh

    void Gather(Engine& engine, const CameraView& camera, int maxLocalLights);

    std::vector<ShapeItem> shapes;  // every active shape
    bool hasSun = false;
    LightItem sun;                       // the brightest directional light
    std::vector<LightItem> localLights;  // nearest first, at most maxLocalLights, in view
    bool hasSky = false;                 // a time-of-day sky is in the scene
    SkyController::Look sky;

    // Every instance of one shared mesh: one draw, however many cars carry it.
    struct MeshBatch {
        MeshPtr mesh;
        std::vector<GpuInstance> instances;
    };
    // The shapes inside `frustum`, split by kind and by mesh: opaque ones, then transparent ones far
    // to near.
    struct Batches {
        std::array<std::vector<GpuInstance>, kKinds> opaque;
        std::vector<MeshBatch> meshes;
        std::vector<const ShapeItem*> transparent;
        int culled = 0;

        void Clear();
        void Add(const ShapeItem& item);
    };
    void Cull(const Frustum& frustum, Vector3 eye, Batches& out) const;
    // Shadow casters inside the light's volume (opaque and mesh batches only).
    void CullCasters(const Frustum& lightFrustum, Batches& out) const;

private:
    void AddGlowLights(const CameraView& camera, int most);
    // The components that draw or light, in hierarchy order: found by walking the scene only after
    // its structure changed (the walk and its type checks cost more than the frame's drawing list).
    enum class Kind : uint8_t { Shape, Light, Sky };
    struct Source {
        const Component* component;
        Kind kind;
    };
    const std::vector<Source>& Sources(Engine& engine);
    std::vector<Source> sources_;
    const Engine* sourcesOf_ = nullptr;
    uint64_t sourcesVersion_ = 0;
};

}  // namespace gx
