/*
 * Supplies the matrix and culling maths for drawing with OpenGL. A model matrix from TRS, a View
 * and a Perspective or Ortho projection are multiplied together, with the projection leftmost, to
 * carry a point into clip space. Frustum takes its planes straight out of the combined
 * view-projection matrix, so culling uses the same volume as drawing.
 */
#pragma once

#include <array>
#include <cmath>

#include "platform/engine/Math.h"

namespace gx {

// A 4x4 column-major matrix as OpenGL takes it. World space is the engine's (y up, z forward, left
// handed); `View` turns it into OpenGL's right-handed eye space looking down -z.
struct Mat4 {
    // Starts as the identity. Four values in a row form one column, so the translation sits in
    // m[12] to m[14].
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    // The right-hand matrix acts first: (a * b) applied to a point equals a applied to the result
    // of b.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vector3 TransformPoint(Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // The divide matters for perspective matrices. It is skipped for w = 1, where it changes
        // nothing, and for w = 0, where the undivided x, y and z come back.
        return w != 0 && w != 1 ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
    }

    static Mat4 Identity() { return {}; }

    // Translation * rotation * scale.
    static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        // The columns are the rotated axes, each stretched by its own scale factor, so scaling
        // happens along the object's local axes before it is turned and moved.
        Vector3 xAxis = q * Vector3{1, 0, 0};
        Vector3 yAxis = q * Vector3{0, 1, 0};
        Vector3 zAxis = q * Vector3{0, 0, 1};
        Mat4 r;
        r.m = {
            xAxis.x * s.x, xAxis.y * s.x, xAxis.z * s.x, 0, yAxis.x * s.y, yAxis.y * s.y, yAxis.z * s.y, 0,
            zAxis.x * s.z, zAxis.y * s.z, zAxis.z * s.z, 0, t.x,           t.y,           t.z,           1};
        return r;
    }

    // Eye space of a camera at `eye` turned by `q`: the camera looks along its forward (+z in the
    // world), which becomes -z; x stays right and y up.
    static Mat4 View(Vector3 eye, Quaternion q) {
        // The inverse of a rotation is its transpose, so the axes go in as rows; this needs a unit
        // quaternion. With the eye at (0, 0, -5) and no turn, the world origin lands at z = -5,
        // five units ahead. Negating the forward row mirrors space, which reverses the winding of
        // triangles on screen.
        Vector3 right = q * Vector3{1, 0, 0};
        Vector3 up = q * Vector3{0, 1, 0};
        Vector3 fwd = q * Vector3{0, 0, 1};
        Mat4 r;
        r.m = {right.x,
               up.x,
               -fwd.x,
               0,
               right.y,
               up.y,
               -fwd.y,
               0,
               right.z,
               up.z,
               -fwd.z,
               0,
               -Vector3::Dot(right, eye),
               -Vector3::Dot(up, eye),
               Vector3::Dot(fwd, eye),
               1};
        return r;
    }

    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
        // Depth runs from -1 at zNear to 1 at zFar, and w becomes -z. With planes at 1 and 3 the
        // two depth entries are -2 and -3, so z = -3 gives 3 / 3 = 1. Both distances must be
        // positive and different, and aspect must not be zero.
        float f = 1.f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
        Mat4 r;
        r.m = {f / aspect,
               0,
               0,
               0,
               0,
               f,
               0,
               0,
               0,
               0,
               (zFar + zNear) / (zNear - zFar),
               -1,
               0,
               0,
               2 * zFar * zNear / (zNear - zFar),
               0};
        return r;
    }

    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        // Maps each range onto -1..1 and leaves w at 1. With left 0 and right 10, x is scaled by
        // 0.2 and shifted by -1. Opposite bounds must differ.
        Mat4 r;
        r.m = {2 / (right - left),
               0,
               0,
               0,
               0,
               2 / (top - bottom),
               0,
               0,
               0,
               0,
               -2 / (zFar - zNear),
               0,
               -(right + left) / (right - left),
               -(top + bottom) / (top - bottom),
               -(zFar + zNear) / (zFar - zNear),
               1};
        return r;
    }
};

// The six planes of a view-projection frustum (normals point inwards), for culling bounding spheres.
struct Frustum {
    struct Plane {
        Vector3 n;
        float d = 0;
    };
    std::array<Plane, 6> planes;

    // A point is inside when -w <= x <= w, and likewise for y and z. Each inequality is the fourth
    // row plus or minus another row, which gives the planes in the order left, right, bottom, top,
    // near, far.
    static Frustum FromViewProjection(const Mat4& vp) {
        Frustum f;
        auto row = [&](int r) {
            return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)};
        };
        auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
        for (int i = 0; i < 3; ++i) {
            for (int sign = 0; sign < 2; ++sign) {
                const auto& r = *rows[i];
                float s = sign == 0 ? 1.f : -1.f;
                Plane p{{r3[0] + s * r[0], r3[1] + s * r[1], r3[2] + s * r[2]}, r3[3] + s * r[3]};
                // Dividing by the normal's length turns d into a true distance, which
                // IntersectsSphere needs to compare with a radius.
                float len = p.n.Magnitude();
                if (len > 0) {
                    p.n = p.n / len;
                    p.d /= len;
                }
                f.planes[i * 2 + sign] = p;
            }
        }
        return f;
    }

    // A sphere is rejected once it lies wholly behind one plane. Near the frustum's corners an
    // outside sphere can still pass, which costs a needless draw but drops nothing visible.
    bool IntersectsSphere(Vector3 center, float radius) const {
        for (const Plane& p : planes)
            if (Vector3::Dot(p.n, center) + p.d < -radius) return false;
        return true;
    }
};

}  // namespace gx
