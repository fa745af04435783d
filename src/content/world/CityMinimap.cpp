#include "content/world/CityMinimap.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/world/CityPlan.h"

namespace gx::content {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// The map's palette by material: light roads on darker blocks, so the route line stands out.
Rgb ColourOf(const std::string& material) {
    static const std::map<std::string, Rgb> palette = {
        {"Grass", {96, 140, 84}},         {"Asphalt", {236, 236, 230}}, {"Sidewalk", {150, 154, 160}},
        {"Concrete", {170, 170, 168}},    {"Water", {86, 150, 220}},    {"Path", {214, 200, 160}},
        {"Pitch", {70, 165, 80}},         {"HQ Blue", {50, 90, 200}},   {"HQ White", {220, 226, 240}},
        {"Tower Glass", {130, 170, 210}}, {"Roof", {110, 112, 120}},    {"Beacon Blue", {50, 90, 200}},
        {"Floodlight", {200, 200, 190}},
    };
    if (auto it = palette.find(material); it != palette.end()) return it->second;
    if (material.rfind("Building", 0) == 0) return {104, 100, 112};
    return {128, 128, 128};
}

// Thin markings and posts vanish at map scale; they would only speckle the picture.
bool Drawn(const CityPlan::Piece& p) {
    return p.material != "Road Marking" && p.size.x > 0.5f && p.size.z > 0.5f;
}

class Painter {
public:
    Painter(const CityPlan::Area& ground, int width, int height)
        : g_(ground), w_(width), h_(height), pixels_(static_cast<size_t>(width) * height * 4, 255) {
        sx_ = width / (ground.maxX - ground.minX);
        sz_ = height / (ground.maxZ - ground.minZ);
    }

    // Fills the piece's footprint: a box turned by its yaw, or the disc of a cylinder or sphere.
    void Piece(const CityPlan::Piece& p, Rgb c) {
        bool round = p.shape == Shape::Kind::Cylinder || p.shape == Shape::Kind::Sphere;
        float hx = p.size.x / 2, hz = p.size.z / 2;
        float yaw = p.yaw * kDeg2Rad, cs = std::cos(yaw), sn = std::sin(yaw);
        float reach = round ? std::max(hx, hz) : std::fabs(hx * cs) + std::fabs(hz * sn);
        float reachZ = round ? reach : std::fabs(hx * sn) + std::fabs(hz * cs);
        Fill(p.center.x - reach, p.center.z - reachZ, p.center.x + reach, p.center.z + reachZ, c,
             [&](float x, float z) {
                 float dx = x - p.center.x, dz = z - p.center.z;
                 if (round) return (dx * dx) / (hx * hx) + (dz * dz) / (hz * hz) <= 1;
                 // Into the piece's own axes (yaw turns +z towards +x).
                 float lx = dx * cs - dz * sn, lz = dx * sn + dz * cs;
                 return std::fabs(lx) <= hx && std::fabs(lz) <= hz;
             });
    }

    void Disc(Vector3 at, float radius, Rgb c) {
        Fill(at.x - radius, at.z - radius, at.x + radius, at.z + radius, c, [&](float x, float z) {
            return (x - at.x) * (x - at.x) + (z - at.z) * (z - at.z) <= radius * radius;
        });
    }

    std::vector<std::uint8_t> Take() { return std::move(pixels_); }

private:
    template <class Inside>
    void Fill(float x0, float z0, float x1, float z1, Rgb c, Inside inside) {
        int px0 = std::max(0, static_cast<int>(std::floor((x0 - g_.minX) * sx_)));
        int px1 = std::min(w_ - 1, static_cast<int>(std::ceil((x1 - g_.minX) * sx_)));
        int py0 = std::max(0, static_cast<int>(std::floor((g_.maxZ - z1) * sz_)));
        int py1 = std::min(h_ - 1, static_cast<int>(std::ceil((g_.maxZ - z0) * sz_)));
        for (int py = py0; py <= py1; ++py) {
            float z = g_.maxZ - (static_cast<float>(py) + 0.5f) / sz_;
            for (int px = px0; px <= px1; ++px) {
                float x = g_.minX + (static_cast<float>(px) + 0.5f) / sx_;
                if (!inside(x, z)) continue;
                std::uint8_t* d = &pixels_[(static_cast<size_t>(py) * w_ + px) * 4];
                d[0] = c.r;
                d[1] = c.g;
                d[2] = c.b;
                d[3] = 255;
            }
        }
    }

    CityPlan::Area g_;
    int w_, h_;
    float sx_ = 1, sz_ = 1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace

CityMinimap RenderCityMinimap(const CityPlan& plan, int longSide) {
    const CityPlan::Area& g = plan.ground;
    float gw = g.maxX - g.minX, gd = g.maxZ - g.minZ;
    CityMinimap map;
    if (!(gw > 0 && gd > 0) || longSide <= 0) return map;
    float unit = static_cast<float>(longSide) / std::max(gw, gd);
    map.width = std::max(1, static_cast<int>(std::lround(gw * unit)));
    map.height = std::max(1, static_cast<int>(std::lround(gd * unit)));
    Painter painter(g, map.width, map.height);

    // Lower pieces first, so what stands higher covers what lies under it, as seen from above.
    std::vector<const CityPlan::Piece*> pieces;
    for (const CityPlan::Group& group : plan.groups)
        for (const CityPlan::Piece& p : group.pieces)
            if (Drawn(p)) pieces.push_back(&p);
    std::stable_sort(pieces.begin(), pieces.end(), [](const CityPlan::Piece* a, const CityPlan::Piece* b) {
        return a->center.y + a->size.y / 2 < b->center.y + b->size.y / 2;
    });
    for (const CityPlan::Piece* p : pieces) painter.Piece(*p, ColourOf(p->material));
    for (const CityPlan::Tree& t : plan.trees) painter.Disc(t.base, t.crown / 2, {52, 104, 56});
    map.rgba = painter.Take();
    return map;
}

}  // namespace gx::content
