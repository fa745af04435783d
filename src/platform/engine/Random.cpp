/*
 * Draws its numbers from one Mersenne Twister with a fixed starting seed, so unseeded runs repeat
 * the same sequence, and a statics reset returns it to that seed.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Statics.h"

namespace gx {

std::mt19937& Random::Generator() {
    static std::mt19937 gen{5489u};
    static bool registered = (Statics::Register([] { gen.seed(5489u); }), true);
    (void)registered;
    return gen;
}

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Generator());
}

}  // namespace gx
