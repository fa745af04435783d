#include "platform/desktop/RenderList.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace gx {
namespace {

const Material& DefaultMaterial() {
    static const Material material("Default", {0.7f, 0.7f, 0.7f, 1});
    return material;
}

Vector3 Rgb(Color c, float scale) { return {c.r * scale, c.g * scale, c.b * scale}; }

// The worlds' ground is at y = 0; a caster thinner than this lying on it is left out.
constexpr float kGroundLevel = 0, kFlatCaster = 0.3f;

// Degenerate axes would leave zero columns in the model matrix and break the normals.
float NonZero(float v) { return std::fabs(v) < 1e-4f ? (v < 0 ? -1e-4f : 1e-4f) : v; }

ShapeItem MakeItem(const Shape& shape) {
    const Transform& t = shape.transform();
    const Material& material = shape.material ? *shape.material : DefaultMaterial();
    Vector3 scale = t.lossyScale();
    Vector3 size = shape.size;
    if (shape.kind == Shape::Kind::Plane) size.y = 1;  // a plane has no thickness to scale
    if (shape.kind == Shape::Kind::Cylinder || shape.kind == Shape::Kind::Sphere) {
        // A sphere is round whatever its size says; a cylinder's x is its diameter on both sides.
        if (shape.kind == Shape::Kind::Sphere)
            size = {size.x, size.x, size.x};
        else
            size.z = size.x;
    }
    Vector3 full{NonZero(scale.x * size.x), NonZero(scale.y * size.y), NonZero(scale.z * size.z)};
    Quaternion rotation = t.rotation();
    Vector3 origin = t.position() + rotation * Vector3::Scale(shape.offset, scale);
    Vector3 center = origin;
    Vector3 extent = full;
    if (shape.kind == Shape::Kind::Mesh) {
        // A mesh need not be centred on its origin: the bounding sphere is its box's.
        const MeshData& mesh = *shape.mesh;
        center = origin + rotation * Vector3::Scale((mesh.boundsMin + mesh.boundsMax) * 0.5f, full);
        extent = Vector3::Scale(mesh.boundsMax - mesh.boundsMin, full);
    }

    // Flat things lying on the ground (roads, markings, kerbs) throw no shadow worth a place in the
    // shadow map, which they would otherwise fill from edge to edge.
    Vector3 local = shape.kind == Shape::Kind::Mesh ? extent : full;
    if (shape.kind == Shape::Kind::Plane) local.y = 0;
    float height = std::fabs((rotation * Vector3::Right()).y) * std::fabs(local.x) +
                   std::fabs((rotation * Vector3::Up()).y) * std::fabs(local.y) +
                   std::fabs((rotation * Vector3::Forward()).y) * std::fabs(local.z);
    bool flatOnGround = height < kFlatCaster && center.y - height * 0.5f < kGroundLevel + kFlatCaster;

    ShapeItem item;
    item.kind = shape.kind;
    item.mesh = shape.kind == Shape::Kind::Mesh ? shape.mesh : nullptr;
    item.gpu.model = Mat4::TRS(origin, rotation, full);
    item.gpu.color = material.color;
    Color emission = material.EffectiveEmission();
    item.gpu.emission = {emission.r, emission.g, emission.b, Clamp01(material.smoothness)};
    item.center = center;
    item.radius = 0.5f * extent.Magnitude();
    item.castShadows = shape.castShadows && !flatOnGround;
    item.transparent = !material.opaque && material.color.a < 0.999f;
    return item;
}

LightItem MakeLight(const Light& light) {
    const Transform& t = light.transform();
    LightItem item;
    item.kind = light.kind;
    item.position = t.position();
    item.direction = t.forward().Normalized();
    item.color = Rgb(light.color, light.intensity);
    item.range = std::max(light.range, 0.01f);
    item.shadows = light.shadows;
    if (light.kind == Light::Kind::Spot) {
        float half = Clamp(light.spotAngle, 1.f, 179.f) * 0.5f * kDeg2Rad;
        // A 60 degree spot has a half angle of 30, so cosOuter is about 0.866; the inner cone at
        // 22.5 degrees gives about 0.924. The inner cosine is the larger one, because cosine falls
        // as the angle grows.
        item.cosOuter = std::cos(half);
        item.cosInner = std::cos(half * 0.75f);
    }
    return item;
}

}  // namespace

CameraView CameraView::From(const Camera& camera, float aspect) {
    CameraView v;
    const Transform& t = camera.transform();
    v.position = t.position();
    v.rotation = t.rotation();
    v.fieldOfView = Clamp(camera.fieldOfView, 1.f, 179.f);
    v.nearClip = std::max(camera.nearClipPlane, 0.01f);
    // The far plane stays at least 0.1 beyond the near one, so the projection never gets an empty
    // depth range whatever the camera says.
    v.farClip = std::max(camera.farClipPlane, v.nearClip + 0.1f);
    v.aspect = aspect > 0 ? aspect : 1.f;
    v.background = camera.backgroundColor;
    v.view = Mat4::View(v.position, v.rotation);
    v.projection = Mat4::Perspective(v.fieldOfView, v.aspect, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    v.frustum = Frustum::FromViewProjection(v.viewProjection);
    return v;
}

const std::vector<RenderList::Source>& RenderList::Sources(Engine& engine) {
    if (sourcesOf_ == &engine && sourcesVersion_ == engine.structureVersion()) return sources_;
    sources_.clear();
    engine.ForEachObject(true, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (dynamic_cast<const Shape*>(c.get()))
                sources_.push_back({c.get(), Kind::Shape});
            else if (dynamic_cast<const Light*>(c.get()))
                sources_.push_back({c.get(), Kind::Light});
            else if (dynamic_cast<const SkyController*>(c.get()))
                sources_.push_back({c.get(), Kind::Sky});
        }
        return true;
    });
    sourcesOf_ = &engine;
    sourcesVersion_ = engine.structureVersion();
    return sources_;
}

void RenderList::Gather(Engine& engine, const CameraView& camera, int maxLocalLights) {
    shapes.clear();
    localLights.clear();
    hasSun = false;
    hasSky = false;
    float sunStrength = -1;
    for (const Source& source : Sources(engine)) {
        if (!source.component->isActiveAndEnabled()) continue;
        switch (source.kind) {
            case Kind::Shape: {
                const auto* shape = static_cast<const Shape*>(source.component);
                // A clear shape (an empty decal surface) would cost a draw and show nothing.
                if (shape->material && shape->material->color.a <= 0.001f) continue;
                if (shape->kind == Shape::Kind::Mesh && (!shape->mesh || shape->mesh->indices.empty()))
                    continue;
                shapes.push_back(MakeItem(*shape));
                break;
            }
            case Kind::Light: {
                const auto* light = static_cast<const Light*>(source.component);
                if (light->intensity <= 0) continue;
                LightItem item = MakeLight(*light);
                if (light->kind == Light::Kind::Directional) {
                    if (light->intensity > sunStrength) {
                        sunStrength = light->intensity;
                        sun = item;
                        hasSun = true;
                    }
                } else if (camera.frustum.IntersectsSphere(item.position, item.range)) {
                    localLights.push_back(item);
                }
                break;
            }
            case Kind::Sky:
                if (!hasSky) {
                    hasSky = true;
                    sky = static_cast<const SkyController*>(source.component)->look();
                }
                break;
        }
    }
    AddGlowLights(camera, std::max(maxLocalLights / 2, 1));
    // The lights that light most of what is seen: nearest the camera, measured to their reach.
    auto score = [&](const LightItem& l) { return Vector3::Distance(l.position, camera.position) - l.range; };
    std::stable_sort(localLights.begin(), localLights.end(),
                     [&](const LightItem& a, const LightItem& b) { return score(a) < score(b); });
    if (static_cast<int>(localLights.size()) > maxLocalLights)
        localLights.resize(std::max(maxLocalLights, 0));
}

// Glowing shapes (siren bars, neon strips) light what is close to them, so a flashing light bar
// colours the street and neon shows under the car. The brightest few near the camera count; a glow
// that already has a real light beside it (a lit street lamp, a light bar's flare) takes no slot.
void RenderList::AddGlowLights(const CameraView& camera, int most) {
    constexpr float kBesideALight = 1.5f;
    std::vector<LightItem> glows;
    for (const ShapeItem& s : shapes) {
        const Color& e = s.gpu.emission;
        float strength = std::max({e.r, e.g, e.b});
        if (strength < 0.05f) continue;
        // A merged chunk of lit windows is no lamp: its middle is nowhere near what it lights.
        if (s.radius > 20) continue;
        bool lit = std::any_of(localLights.begin(), localLights.end(), [&](const LightItem& l) {
            return (l.position - s.center).SqrMagnitude() < (s.radius + kBesideALight) * (s.radius + kBesideALight);
        });
        if (lit) continue;
        LightItem light;
        light.kind = Light::Kind::Point;
        light.position = s.center;
        light.color = {e.r * 1.5f, e.g * 1.5f, e.b * 1.5f};
        light.range = Clamp(s.radius * 4, 2.f, 8.f);
        if (camera.frustum.IntersectsSphere(light.position, light.range)) glows.push_back(light);
    }
    auto near = [&](const LightItem& a, const LightItem& b) {
        return (a.position - camera.position).SqrMagnitude() < (b.position - camera.position).SqrMagnitude();
    };
    if (static_cast<int>(glows.size()) > most) {
        std::partial_sort(glows.begin(), glows.begin() + most, glows.end(), near);
        glows.resize(most);
    }
    localLights.insert(localLights.end(), glows.begin(), glows.end());
}

void RenderList::Batches::Clear() {
    for (auto& list : opaque) list.clear();
    meshes.clear();
    transparent.clear();
    culled = 0;
}

void RenderList::Batches::Add(const ShapeItem& s) {
    if (s.kind != Shape::Kind::Mesh) {
        opaque[static_cast<int>(s.kind)].push_back(s.gpu);
        return;
    }
    // A handful of distinct meshes per frame: a linear search beats a map.
    for (MeshBatch& batch : meshes) {
        if (batch.mesh == s.mesh) {
            batch.instances.push_back(s.gpu);
            return;
        }
    }
    meshes.push_back({s.mesh, {s.gpu}});
}

void RenderList::Cull(const Frustum& frustum, Vector3 eye, Batches& out) const {
    out.Clear();
    for (const ShapeItem& s : shapes) {
        if (!frustum.IntersectsSphere(s.center, s.radius)) {
            ++out.culled;
            continue;
        }
        if (s.transparent)
            out.transparent.push_back(&s);
        else
            out.Add(s);
    }
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [&](const ShapeItem* a, const ShapeItem* b) {
                         return (a->center - eye).SqrMagnitude() > (b->center - eye).SqrMagnitude();
                     });
}

void RenderList::CullCasters(const Frustum& lightFrustum, Batches& out) const {
    out.Clear();
    for (const ShapeItem& s : shapes)
        if (s.castShadows && !s.transparent && lightFrustum.IntersectsSphere(s.center, s.radius)) out.Add(s);
}

}  // namespace gx
