#include "content/vehicles/MeshKit.h"

#include <cmath>

namespace gx::content {

void AddBox(MeshData& mesh, Vector3 center, Vector3 u, Vector3 v, Vector3 w, Vector3 half) {
    const Vector3 axes[3] = {u * half.x, v * half.y, w * half.z};
    for (int k = 0; k < 3; ++k) {
        // The two faces across this axis; the other two axes span them.
        Vector3 n = axes[k], p = axes[(k + 1) % 3], q = axes[(k + 2) % 3];
        for (float s : {1.f, -1.f}) {
            Vector3 f = center + n * s;
            AddFlatQuad(mesh, f - p - q, f + p - q, f + p + q, f - p + q, n * s);
        }
    }
}

void AddBox(MeshData& mesh, Vector3 lo, Vector3 hi) {
    AddBox(mesh, (lo + hi) * 0.5f, Vector3::Right(), Vector3::Up(), Vector3::Forward(), (hi - lo) * 0.5f);
}

void AddBeam(MeshData& mesh, Vector3 a, Vector3 b, Vector3 side, float width, float thickness) {
    Vector3 along = b - a;
    float length = along.Magnitude();
    if (length < 1e-5f) return;
    along = along / length;
    Vector3 u = (side - along * Vector3::Dot(side, along)).Normalized();
    Vector3 v = Vector3::Cross(along, u).Normalized();
    AddBox(mesh, (a + b) * 0.5f, u, v, along, {width / 2, thickness / 2, length / 2});
}

void AddLoft(MeshData& mesh, const std::vector<LoftSection>& sections, bool caps) {
    auto center = [](const LoftSection& s) {
        Vector2 c{0, 0};
        for (Vector2 p : s.outline) c = c + p;
        return Vector3{c.x / s.outline.size(), c.y / s.outline.size(), s.z};
    };
    auto at = [](const LoftSection& s, size_t i) { return Vector3{s.outline[i].x, s.outline[i].y, s.z}; };
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        const LoftSection &s0 = sections[k], &s1 = sections[k + 1];
        Vector3 axis = (center(s0) + center(s1)) * 0.5f;
        size_t n = s0.outline.size();
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Vector3 a = at(s0, i), b = at(s0, j), c = at(s1, j), d = at(s1, i);
            Vector3 mid = (a + b + c + d) * 0.25f;
            Vector3 out = mid - axis;
            out.z = 0;  // the skin faces away from the loft's axis
            if (out.SqrMagnitude() < 1e-8f) out = mid - axis;
            AddFlatQuad(mesh, a, b, c, d, out);
        }
    }
    if (!caps || sections.size() < 2) return;
    for (bool front : {false, true}) {
        const LoftSection& s = front ? sections.back() : sections.front();
        Vector3 c = center(s);
        Vector3 out{0, 0, front ? 1.f : -1.f};
        for (size_t i = 0; i < s.outline.size(); ++i)
            AddFlatTriangle(mesh, c, at(s, i), at(s, (i + 1) % s.outline.size()), out);
    }
}

void AddRingX(MeshData& mesh, float x, float inner, float outer, int segments, float facing) {
    Vector3 n{facing < 0 ? -1.f : 1.f, 0, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vector3 d0{0, std::cos(a0), std::sin(a0)}, d1{0, std::cos(a1), std::sin(a1)};
        Vector3 o{x, 0, 0};
        if (inner <= 0)
            AddFlatTriangle(mesh, o, o + d0 * outer, o + d1 * outer, n);
        else
            AddFlatQuad(mesh, o + d0 * inner, o + d0 * outer, o + d1 * outer, o + d1 * inner, n);
    }
}

void AddTubeX(MeshData& mesh, float x0, float x1, float radius, int segments, bool inward) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vector3 d0{0, std::cos(a0), std::sin(a0)}, d1{0, std::cos(a1), std::sin(a1)};
        Vector3 out = (d0 + d1) * (inward ? -1.f : 1.f);
        AddFlatQuad(mesh, Vector3{x0, 0, 0} + d0 * radius, Vector3{x1, 0, 0} + d0 * radius,
                    Vector3{x1, 0, 0} + d1 * radius, Vector3{x0, 0, 0} + d1 * radius, out);
    }
}

}  // namespace gx::content
