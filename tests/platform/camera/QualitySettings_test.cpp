/*
 * Checks that a quality level outside 0 to 2 is clamped to the nearer end and that level 1 is
 * named "Medium".
 */
#include "platform/camera/QualitySettings.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using QualitySettingsTest = EngineFixture;

TEST_F(QualitySettingsTest, QualityLevelsStayWithinLowToHigh) {
    EXPECT_EQ(QualitySettings::LevelOf(*engine), QualitySettings::kDefaultLevel);
    auto& quality = engine->System<QualitySettings>();
    // -3 is kept as 0 and 7 as 2.
    for (auto [asked, kept] : {std::pair{0, 0}, {2, 2}, {-3, 0}, {7, 2}}) {
        quality.SetLevel(asked);
        EXPECT_EQ(QualitySettings::LevelOf(*engine), kept) << asked;
    }
    EXPECT_STREQ(QualitySettings::LevelName(1), "Medium");
}

}  // namespace
}  // namespace gx::test
