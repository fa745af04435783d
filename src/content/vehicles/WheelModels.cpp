#include "content/vehicles/WheelModels.h"

#include <algorithm>
#include <cmath>

#include "content/vehicles/CarKit.h"
#include "content/vehicles/MeshKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Shape.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx::content {

namespace {

constexpr int kSegments = 24;
constexpr float kPrefabRadius = 0.34f, kPrefabWidth = 0.24f;

// A spoke lying across the rim's face at angle `degrees`, from radius r0 to r1, centred at depth x.
void Spoke(MeshData& m, float degrees, float r0, float r1, float width, float x, float depth) {
    float a = degrees * kDeg2Rad;
    Vector3 radial{0, std::cos(a), std::sin(a)}, tangent{0, -std::sin(a), std::cos(a)};
    AddBox(m, Vector3{x, 0, 0} + radial * ((r0 + r1) / 2), radial, tangent, Vector3::Right(),
           {(r1 - r0) / 2, width / 2, depth / 2});
}

// A round boss at the centre: its face at x, its side back to the tyre.
void Hub(MeshData& m, float radius, float x, int segments = kSegments) {
    AddRingX(m, x, 0, radius, segments);
    AddTubeX(m, 0.49f, x, radius, segments);
}

// The rim's outer edge, which shows against the black tyre.
void Lip(MeshData& m, float inner, float outer, float x) {
    AddRingX(m, x, inner, outer, kSegments);
    AddTubeX(m, 0.49f, x, outer, kSegments);
    AddTubeX(m, 0.49f, x, inner, kSegments, true);
}

}  // namespace

MeshData BuildRimMesh(int n) {
    MeshData m;
    switch (static_cast<WheelModel>(std::clamp(n, 1, kWheelModels))) {
        case WheelModel::FiveSpoke:
            Lip(m, 0.6f, 0.72f, 0.54f);
            for (int i = 0; i < 5; ++i) Spoke(m, 72.f * i, 0.12f, 0.62f, 0.15f, 0.53f, 0.06f);
            Hub(m, 0.18f, 0.58f);
            break;
        case WheelModel::SteelHubcap: {
            // A pressed disc with a ring of holes, and a cap over the centre.
            AddRingX(m, 0.52f, 0.22f, 0.4f, kSegments);
            AddRingX(m, 0.52f, 0.54f, 0.7f, kSegments);
            AddTubeX(m, 0.49f, 0.52f, 0.7f, kSegments);
            for (int i = 0; i < 8; ++i) Spoke(m, 45.f * i + 22.5f, 0.39f, 0.55f, 0.13f, 0.52f, 0.02f);
            Hub(m, 0.3f, 0.57f);
            for (int i = 0; i < 5; ++i) Spoke(m, 72.f * i, 0.12f, 0.24f, 0.05f, 0.585f, 0.03f);
            break;
        }
        case WheelModel::MultiSpoke:
            Lip(m, 0.63f, 0.72f, 0.54f);
            for (int i = 0; i < 10; ++i) Spoke(m, 36.f * i, 0.1f, 0.64f, 0.065f, 0.53f, 0.05f);
            Hub(m, 0.14f, 0.57f);
            break;
        case WheelModel::DeepDish:
            // A wide polished lip standing out, the spokes sunk well behind it.
            AddRingX(m, 0.6f, 0.5f, 0.74f, kSegments);
            AddTubeX(m, 0.49f, 0.6f, 0.74f, kSegments);
            AddTubeX(m, 0.46f, 0.6f, 0.5f, kSegments, true);
            for (int i = 0; i < 5; ++i) Spoke(m, 72.f * i + 36, 0.1f, 0.51f, 0.13f, 0.48f, 0.05f);
            Hub(m, 0.13f, 0.52f);
            break;
        case WheelModel::OffRoad:
            Lip(m, 0.58f, 0.72f, 0.56f);
            for (int i = 0; i < 6; ++i) Spoke(m, 60.f * i, 0.22f, 0.6f, 0.22f, 0.54f, 0.06f);
            Hub(m, 0.27f, 0.6f, 6);
            for (int i = 0; i < 6; ++i) Spoke(m, 60.f * i + 30, 0.15f, 0.21f, 0.05f, 0.615f, 0.03f);
            break;
        case WheelModel::Chrome:
            Lip(m, 0.62f, 0.73f, 0.55f);
            for (int i = 0; i < 6; ++i)
                for (float d : {-7.f, 7.f}) Spoke(m, 60.f * i + d, 0.14f, 0.63f, 0.07f, 0.54f, 0.05f);
            Hub(m, 0.16f, 0.58f);
            break;
    }
    m.ComputeBounds();
    return m;
}

Color RimColor(int n) {
    switch (static_cast<WheelModel>(std::clamp(n, 1, kWheelModels))) {
        case WheelModel::FiveSpoke:
            return {0.72f, 0.73f, 0.75f, 1};
        case WheelModel::SteelHubcap:
            return {0.62f, 0.63f, 0.65f, 1};
        case WheelModel::MultiSpoke:
            return {0.36f, 0.37f, 0.4f, 1};
        case WheelModel::DeepDish:
            return {0.85f, 0.86f, 0.88f, 1};
        case WheelModel::OffRoad:
            return {0.13f, 0.13f, 0.14f, 1};
        case WheelModel::Chrome:
            return {0.93f, 0.94f, 0.97f, 1};
    }
    return {0.7f, 0.7f, 0.7f, 1};
}

void FitWheelModel(Engine& engine, GameObject& model, int n, float radius, float width, bool left) {
    n = std::clamp(n, 1, kWheelModels);
    auto child = [&](const char* name) {
        Transform* t = model.transform().Find(name);
        return t ? &t->gameObject() : CarNode(engine, name, model);
    };
    GameObject* tyre = child("Tyre");
    tyre->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));  // the cylinder's axis along the axle
    Shape* rubber = tyre->GetComponent<Shape>();
    if (!rubber)
        rubber = tyre->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3::One(),
                                           CarMaterial("Tyre", {0.05f, 0.05f, 0.05f, 1}, 0.15f));
    rubber->kind = Shape::Kind::Cylinder;
    rubber->size = {radius * 2, width, radius * 2};

    GameObject* rim = child("Rim");
    // Both sides use one mesh: the left wheel's is turned round to face out.
    rim->transform().SetLocalRotation(left ? Quaternion::Euler(0, 180, 0) : Quaternion::Identity());
    Shape* face = rim->GetComponent<Shape>();
    if (!face)
        face = rim->AddComponent<Shape>(Shape::Kind::Mesh, Vector3::One(),
                                        CarMaterial("Rim", RimColor(n), 0.85f));
    MeshCache& cache = engine.System<MeshCache>();
    face->kind = Shape::Kind::Mesh;
    face->mesh = cache.Get("Rim/" + std::to_string(n), [n] { return BuildRimMesh(n); });
    face->size = {width, radius, radius};
    face->material->color = RimColor(n);
    face->material->smoothness = n == static_cast<int>(WheelModel::Chrome) ? 0.97f : 0.8f;
}

void WheelModelFit::OnFirstFrame() {
    auto* car = GetComponentInParent<VehicleController>();
    if (!car) return;  // on show by itself
    for (WheelCollider* wheel : car->AllWheelColliders()) {
        if (wheel->wheelModel.get() != &gameObject()) continue;
        float width = kPrefabWidth * wheel->radius / kPrefabRadius;
        if (Transform* tyre = transform().Find("Tyre"))
            if (Shape* shape = tyre->gameObject().GetComponent<Shape>())
                width = shape->size.y * wheel->radius / (shape->size.x / 2);
        FitWheelModel(engine(), gameObject(), model, wheel->radius, width,
                      wheel->transform().localPosition().x < 0);
        return;
    }
}

void RegisterWheelModels() {
    for (int n = 1; n <= kWheelModels; ++n) {
        Resources::RegisterPrefab("Wheels/Wheel_" + std::to_string(n), [n](Engine& engine) {
            GameObject* model = engine.CreateObject("Wheel_" + std::to_string(n));
            model->AddComponent<WheelModelFit>()->model = n;
            FitWheelModel(engine, *model, n, kPrefabRadius, kPrefabWidth, false);
            return model;
        });
    }
}

}  // namespace gx::content
