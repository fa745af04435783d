#pragma once

#include <cstdint>
#include <random>

namespace gx {

// The one random source of the game; tests seed it for repeatable runs.
class Random {
public:
    static void Seed(uint32_t seed);
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    static float Value() { return Range(0.f, 1.f); }
    static std::mt19937& Generator();
};

}  // namespace gx
