#include <gtest/gtest.h>

#include "platform/effects/ParticleBuffer.h"
#include "platform/effects/SkidMarkBuffer.h"
#include "support/EngineFixture.h"

namespace gx {
namespace {

class EffectBuffersTest : public test::EngineFixture {};

TEST_F(EffectBuffersTest, ParticlesFollowTheirPathFadeAndGiveWayOldestFirst) {
    ParticleBuffer& particles = engine->System<ParticleBuffer>();
    Particle spark;
    spark.origin = {0, 1, 0};
    spark.velocity = {2, 0, 0};
    spark.gravity = 10;
    spark.life = 1;
    spark.startSize = 0.2f;
    spark.endSize = 0.1f;
    spark.born = 5;
    particles.Emit(spark);

    ParticleState s;
    ASSERT_TRUE(ParticleBuffer::StateAt(spark, 5.5, s));
    EXPECT_NEAR(s.position.x, 1, 1e-4);       // no drag: straight on
    EXPECT_NEAR(s.position.y, -0.25f, 1e-4);  // 1 - 10/2 * 0.5²
    EXPECT_NEAR(s.size, 0.15f, 1e-4);
    ParticleState late;
    ASSERT_TRUE(ParticleBuffer::StateAt(spark, 5.95, late));
    EXPECT_LT(late.color.a, s.color.a);
    EXPECT_FALSE(ParticleBuffer::StateAt(spark, 6.0, s));
    EXPECT_FALSE(ParticleBuffer::StateAt(spark, 4.9, s));  // not born yet
    EXPECT_EQ(particles.AliveCount(5.5), 1);
    EXPECT_EQ(particles.AliveCount(6.5), 0);

    // A full ring: the newest take the oldest places.
    for (int i = 0; i < ParticleBuffer::kCapacity; ++i) {
        Particle p = spark;
        p.born = 10;
        particles.Emit(p);
    }
    EXPECT_EQ(particles.AliveCount(5.5), 0);
    EXPECT_EQ(particles.AliveCount(10.5), ParticleBuffer::kCapacity);
    particles.Clear();
    EXPECT_EQ(particles.AliveCount(10.5), 0);
}

TEST_F(EffectBuffersTest, SkidMarksHoldThenFadeAndTheRingOverwritesTheOldest) {
    SkidMarkBuffer& marks = engine->System<SkidMarkBuffer>();
    marks.holdSeconds = 10;
    marks.fadeSeconds = 4;
    marks.Add({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, 0.8f, 0);
    const SkidMarkBuffer::Quad& q = marks.quads()[0];
    EXPECT_EQ(q.corners[1].x, 1);  // start right
    EXPECT_EQ(q.corners[2].z, 1);  // end right
    EXPECT_FLOAT_EQ(marks.Opacity(q, 9), 0.8f);
    EXPECT_NEAR(marks.Opacity(q, 12), 0.4f, 1e-5);
    EXPECT_EQ(marks.Opacity(q, 14.5), 0);
    EXPECT_EQ(marks.VisibleCount(5), 1);

    for (int i = 1; i <= SkidMarkBuffer::kCapacity; ++i)
        marks.Add({}, {}, {}, {static_cast<float>(i), 0, 0}, 1, 1);
    EXPECT_EQ(marks.serial(), static_cast<uint64_t>(SkidMarkBuffer::kCapacity) + 1);
    EXPECT_EQ(marks.quads().size(), static_cast<size_t>(SkidMarkBuffer::kCapacity));
    // The first place now holds the last mark; the second the oldest one left.
    EXPECT_EQ(marks.quads()[0].corners[2].x, static_cast<float>(SkidMarkBuffer::kCapacity));
    EXPECT_EQ(marks.quads()[1].corners[2].x, 1);

    uint32_t generation = marks.generation();
    marks.Clear();
    EXPECT_NE(marks.generation(), generation);
    EXPECT_EQ(marks.serial(), 0u);
    EXPECT_EQ(marks.VisibleCount(1), 0);
}

}  // namespace
}  // namespace gx
