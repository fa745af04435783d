#include "platform/effects/ParticleBuffer.h"

#include <cmath>

namespace gx {

ParticleBuffer::ParticleBuffer(Engine&) { ring_.reserve(kCapacity); }

void ParticleBuffer::Emit(const Particle& particle) {
    if (ring_.size() < static_cast<size_t>(kCapacity)) {
        ring_.push_back(particle);
    } else {
        ring_[next_] = particle;
        next_ = (next_ + 1) % ring_.size();
    }
    ++emitted_;
}

void ParticleBuffer::Clear() {
    ring_.clear();
    next_ = 0;
}

int ParticleBuffer::AliveCount(double now) const {
    int n = 0;
    for (const Particle& p : ring_) n += now >= p.born && now < p.born + p.life ? 1 : 0;
    return n;
}

bool ParticleBuffer::StateAt(const Particle& p, double now, ParticleState& out) {
    float age = static_cast<float>(now - p.born);
    if (age < 0 || age >= p.life || p.life <= 0) return false;
    float t = age / p.life;
    // The start velocity decays with drag; gravity acts on top.
    float travel = p.drag > 1e-4f ? (1 - std::exp(-p.drag * age)) / p.drag : age;
    out.position = p.origin + p.velocity * travel + Vector3{0, -0.5f * p.gravity * age * age, 0};
    out.size = p.startSize + (p.endSize - p.startSize) * t;
    out.color = p.color;
    // Smoke swells in quickly, sparks are there at once; both fade out over their life.
    out.color.a = p.color.a * (1 - t) * (p.glow ? 1.f : std::min(1.f, t * 8 + 0.2f));
    out.glow = p.glow;
    return true;
}

float ParticleBuffer::Jitter(float lo, float hi) {
    seed_ = seed_ * 1664525u + 1013904223u;
    float u = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * u;
}

}  // namespace gx
