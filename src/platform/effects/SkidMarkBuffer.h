#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"

namespace gx {

class Engine;

// The dark tyre marks on the road: a fixed ring of quads, each laid between two edges across a
// wheel's track. When the ring is full the oldest mark is written over; marks fade out `fadeSeconds`
// after `holdSeconds`. The renderer keeps a copy on the GPU and updates only the quads written since
// it last looked (see serial()).
class SkidMarkBuffer : public EngineSystem {
public:
    static constexpr int kCapacity = 2048;

    struct Quad {
        std::array<Vector3, 4> corners;  // start left, start right, end right, end left
        float strength = 0;              // 0..1, how dark
        double born = 0;
    };

    explicit SkidMarkBuffer(Engine&) {}

    float holdSeconds = 14;
    float fadeSeconds = 6;

    // One piece of a track from the edge (startLeft, startRight) to (endLeft, endRight).
    void Add(Vector3 startLeft, Vector3 startRight, Vector3 endLeft, Vector3 endRight, float strength,
             double now);
    void Clear();

    // 0..1 darkness of a mark at `now`.
    float Opacity(const Quad& quad, double now) const;
    int VisibleCount(double now) const;

    const std::vector<Quad>& quads() const { return quads_; }
    // How many quads were ever added: quads with numbers in [from, serial()) are the last ones written,
    // at index number % kCapacity. Clear() starts a new generation.
    uint64_t serial() const { return serial_; }
    uint32_t generation() const { return generation_; }

    void OnSceneUnloading() override { Clear(); }

private:
    std::vector<Quad> quads_;
    uint64_t serial_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace gx
