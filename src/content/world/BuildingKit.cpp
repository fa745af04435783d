#include "content/world/BuildingKit.h"

#include <cmath>

#include "content/world/CityMesher.h"
#include "content/world/LayoutRandom.h"

namespace gx::content {

namespace {

constexpr float kProud = 0.04f;  // windows stand just off the wall so they never flicker into it
constexpr float kDoorWidth = 2.4f;

struct Face {
    Vector3 normal, tangent;
    float width;
};

void Entrance(CityMesher& m, const CityPlan::Facade& f, const Face& face, const CityLayout::District& style,
              LayoutRandom& rng) {
    const float base = f.center.y - f.size.y / 2;
    const float depth = face.normal.x != 0 ? f.size.x : f.size.z;
    const Vector3 wall{f.center.x + face.normal.x * depth / 2, base, f.center.z + face.normal.z * depth / 2};
    const float yaw = face.normal.x != 0 ? 90.f : 0.f;
    m.Box("Trim", wall + face.normal * 0.12f + Vector3{0, 1.5f, 0}, {kDoorWidth, 3, 0.3f}, yaw);
    if (style.shopfronts) {
        const float band = face.width - 2;
        for (float side : {-1.f, 1.f}) {
            float from = side * (kDoorWidth / 2 + 0.6f), to = side * band / 2;
            Vector3 a = wall + face.tangent * from + face.normal * kProud + Vector3{0, 0.5f, 0};
            Vector3 b = wall + face.tangent * to + face.normal * kProud + Vector3{0, 0.5f, 0};
            m.Quad(kWindowEvening, a, b, b + Vector3{0, 2.8f, 0}, a + Vector3{0, 2.8f, 0}, face.normal);
        }
        m.Box("Awning " + std::to_string(rng.Index(2)), wall + face.normal * 0.9f + Vector3{0, 3.7f, 0},
              {band, 0.3f, 1.8f}, yaw);
    } else {
        m.Box("Trim", wall + face.normal * 0.8f + Vector3{0, 3.5f, 0}, {kDoorWidth + 1.8f, 0.25f, 1.6f}, yaw);
    }
}

}  // namespace

void DressFacade(CityMesher& m, const CityPlan::Facade& f, const CityLayout::District& style) {
    LayoutRandom rng(f.seed);
    const float base = f.center.y - f.size.y / 2;
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, f.size.z},
                          {{-1, 0, 0}, {0, 0, 1}, f.size.z},
                          {{0, 0, 1}, {1, 0, 0}, f.size.x},
                          {{0, 0, -1}, {1, 0, 0}, f.size.x}};
    const float floorH = style.floorHeight;
    const int floors = static_cast<int>((f.size.y - 1.2f) / floorH);
    for (int k = 0; k < 4; ++k) {
        const Face& face = faces[k];
        if (!(f.windowFaces & (1 << k))) {
            if (f.entrance && Vector3::Dot(face.normal, f.front) > 0.5f) Entrance(m, f, face, style, rng);
            continue;
        }
        const bool front = f.entrance && Vector3::Dot(face.normal, f.front) > 0.5f;
        const float depth = face.normal.x != 0 ? f.size.x : f.size.z;
        const Vector3 wall = Vector3{f.center.x, base, f.center.z} + face.normal * (depth / 2 + kProud);
        const int cols = static_cast<int>((face.width - 2) / style.windowSpacing);
        if (cols < 1) continue;
        const float start = -(cols - 1) * style.windowSpacing / 2;
        for (int floor = 0; floor < floors; ++floor) {
            if (floor == 0 && front && style.shopfronts) continue;
            const float y0 = floor * floorH + floorH * 0.3f, y1 = y0 + floorH * 0.5f;
            for (int c = 0; c < cols; ++c) {
                float x = start + c * style.windowSpacing;
                if (floor == 0 && front && std::fabs(x) < kDoorWidth / 2 + style.windowWidth / 2 + 0.4f)
                    continue;
                float r = rng.Value();
                const char* material = r < style.litShare * 0.45f ? kWindowNight
                                       : r < style.litShare       ? kWindowEvening
                                                                  : kWindowDark;
                Vector3 a = wall + face.tangent * (x - style.windowWidth / 2) + Vector3{0, y0, 0};
                Vector3 b = wall + face.tangent * (x + style.windowWidth / 2) + Vector3{0, y0, 0};
                m.Quad(material, a, b, b + Vector3{0, y1 - y0, 0}, a + Vector3{0, y1 - y0, 0}, face.normal);
            }
        }
        if (front) Entrance(m, f, face, style, rng);
    }
}

}  // namespace gx::content
