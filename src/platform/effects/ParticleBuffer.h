#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"

namespace gx {

class Engine;

// One puff of smoke or one spark. Its path is worked out from its start, so nothing moves particles
// frame by frame: a headless game pays only for emitting them.
struct Particle {
    Vector3 origin;
    Vector3 velocity;   // m/s at birth
    float gravity = 0;  // m/s² downwards; negative rises (warm smoke)
    float drag = 0;     // per second, slows the start velocity
    float life = 1;     // seconds
    float startSize = 0.2f, endSize = 0.2f;
    Color color = Color::White();  // alpha fades to zero over the life
    bool glow = false;             // unlit and bright (sparks); smoke takes the scene's light
    double born = 0;
};

// Where a particle is at one moment.
struct ParticleState {
    Vector3 position;
    float size = 0;
    Color color;
    bool glow = false;
};

// Every particle of the scene in a fixed ring: when it is full the oldest gives way. Emptied when a
// scene unloads.
class ParticleBuffer : public EngineSystem {
public:
    static constexpr int kCapacity = 1536;

    explicit ParticleBuffer(Engine&);

    void Emit(const Particle& particle);
    void Clear();

    // Calls fn(ParticleState) for every particle alive at `now`.
    template <class F>
    void ForEachAlive(double now, F&& fn) const {
        for (const Particle& p : ring_) {
            ParticleState s;
            if (StateAt(p, now, s)) fn(s);
        }
    }
    int AliveCount(double now) const;
    // Particles emitted since the start; lets a caller see that something new happened.
    uint64_t emitted() const { return emitted_; }

    static bool StateAt(const Particle& p, double now, ParticleState& out);

    // A small generator of its own: effects must not shift the game's seeded random sequence.
    float Jitter(float lo, float hi);

    void OnSceneUnloading() override { Clear(); }

private:
    std::vector<Particle> ring_;
    size_t next_ = 0;
    uint64_t emitted_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace gx
