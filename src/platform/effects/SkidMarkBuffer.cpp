#include "platform/effects/SkidMarkBuffer.h"

namespace gx {

void SkidMarkBuffer::Add(Vector3 startLeft, Vector3 startRight, Vector3 endLeft, Vector3 endRight,
                         float strength, double now) {
    Quad quad{{startLeft, startRight, endRight, endLeft}, Clamp01(strength), now};
    size_t at = static_cast<size_t>(serial_ % kCapacity);
    if (quads_.size() < static_cast<size_t>(kCapacity))
        quads_.push_back(quad);
    else
        quads_[at] = quad;
    ++serial_;
}

void SkidMarkBuffer::Clear() {
    quads_.clear();
    serial_ = 0;
    ++generation_;
}

float SkidMarkBuffer::Opacity(const Quad& quad, double now) const {
    float age = static_cast<float>(now - quad.born);
    if (age < 0) return 0;
    if (age <= holdSeconds) return quad.strength;
    float fade = fadeSeconds > 0 ? (age - holdSeconds) / fadeSeconds : 1;
    return quad.strength * Clamp01(1 - fade);
}

int SkidMarkBuffer::VisibleCount(double now) const {
    int n = 0;
    for (const Quad& q : quads_) n += Opacity(q, now) > 0 ? 1 : 0;
    return n;
}

}  // namespace gx
