#include "content/audio/SynthesizedClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/audio/SoundEffectIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx::content {
namespace {

// Largest absolute sample in [from, to), with the end capped at the clip's length. A range that
// starts past the end gives 0, so a clip that is too short fails the loudness checks.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

class SynthesizedClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::ClearCache();
        SynthesizedClips::RegisterAll();
    }
    void TearDown() override { Resources::ClearCache(); }
};

TEST_F(SynthesizedClipsTest, EveryClipLoadsAsAnAudibleCleanMonoClip) {
    ASSERT_GE(SynthesizedClips::Names().size(), 25u);
    for (const std::string& name : SynthesizedClips::Names()) {
        SCOPED_TRACE(name);
        auto clip = Resources::Load<AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), SynthesizedClips::kSampleRate);
        const auto& s = clip->samples();
        EXPECT_TRUE(
            std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v) && std::fabs(v) <= 1.f; }));
        EXPECT_GT(Peak(s), 0.3f) << "too quiet to hear";
        // Compares pointers, not contents: the second load must return the same object.
        EXPECT_EQ(Resources::Load<AudioClip>(name), clip) << "made once, then cached";
    }
    EXPECT_EQ(SynthesizedClips::Make("sfx/no_such_sound"), nullptr);
}

TEST_F(SynthesizedClipsTest, RegistryGivesEveryIdAClipThatSoundsWhereItIsPlayed) {
    auto clips = SynthesizedClips::LoadSoundEffects();
    // Has to stop the test on failure, because the fixed ids below index up to 25.
    ASSERT_EQ(clips.size(), 26u);
    for (size_t id = 0; id < clips.size(); ++id) ASSERT_NE(clips[id], nullptr) << "id " << id;
    const int rate = SynthesizedClips::kSampleRate;
    // Sound 23 starts one second in, 5 and 9 play only their first 1.1 s and 2 s.
    EXPECT_GT(Peak(clips[23]->samples(), rate), 0.3f);
    // Multiplying first matters in integer arithmetic: at 44100 samples a second this is 48510,
    // whereas 11 / 10 alone would give 1.
    EXPECT_GT(Peak(clips[5]->samples(), 0, rate * 11 / 10), 0.3f);
    EXPECT_GT(Peak(clips[9]->samples(), 0, rate * 2), 0.3f);
    // The sounds a player tells apart are different clips.
    std::set<const AudioClip*> distinct;
    // Ids that share a clip collapse into one entry, so a size of 14 proves that all the listed
    // ids differ. The ids left out may share clips.
    for (int id : {2, 4, 5, 6, 7, 9, 18, 19, 20, 21, 22, 23, 24, 25}) distinct.insert(clips[id].get());
    EXPECT_EQ(distinct.size(), 14u);
}

TEST_F(SynthesizedClipsTest, TheVehiclePackageGetsItsHornSirenAndCrashClips) {
    auto platform = Platform::CreateHeadless();
    Engine engine(*platform);
    SynthesizedClips::InstallVehicleClips(engine);
    const VehicleSettings& settings = engine.System<VehicleSettings>();
    ASSERT_NE(settings.hornClip, nullptr);
    ASSERT_NE(settings.sirenClip, nullptr);
    EXPECT_EQ(settings.hornClip->name(), kHornClip);
    EXPECT_EQ(settings.sirenClip->name(), kSirenClip);
    ASSERT_EQ(settings.crashClips.size(), kCrashClips.size());
    for (const AudioClipPtr& clip : settings.crashClips) EXPECT_NE(clip, nullptr);
    Statics::ResetAll();
}

TEST_F(SynthesizedClipsTest, LoopsJoinWithoutAClick) {
    int loops = 0;
    for (const std::string& name : SynthesizedClips::Names()) {
        if (!SynthesizedClips::IsLoop(name)) continue;
        SCOPED_TRACE(name);
        ++loops;
        auto clip = SynthesizedClips::Make(name);
        const auto& s = clip->samples();
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.5f + 1e-4f);
    }
    EXPECT_GE(loops, 5);  // horn, siren, engine, tyre squeal, menu theme
    for (const char* name : {kHornClip, kSirenClip, kEngineClip, kTyreSquealClip, "music/menu_theme"})
        EXPECT_TRUE(SynthesizedClips::IsLoop(name)) << name;
}

TEST_F(SynthesizedClipsTest, TracksAreDistinctRepeatableMusic) {
    const char* tracks[] = {"music/menu_theme", "music/gameplay_1", "music/gameplay_2", "music/gameplay_3"};
    std::vector<std::shared_ptr<AudioClip>> made;
    for (const char* name : tracks) {
        auto clip = SynthesizedClips::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), 8.f) << name;
        EXPECT_LE(clip->length(), 32.f) << name;
        // Compares every sample of a second, independent synthesis, so any unseeded randomness
        // would show up.
        EXPECT_EQ(SynthesizedClips::Make(name)->samples(), clip->samples())
            << name << " is the same every run";
        made.push_back(clip);
    }
    // Correlation over the first eight seconds: different tracks share little.
    auto correlation = [](const AudioClip& a, const AudioClip& b) {
        // At most 352800 samples, and never more than the shorter clip holds.
        size_t n = std::min<size_t>({a.samples().size(), b.samples().size(), 8u * 44100u});
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < n; ++i) {
            ab += a.samples()[i] * b.samples()[i];
            aa += a.samples()[i] * a.samples()[i];
            bb += b.samples()[i] * b.samples()[i];
        }
        // Dividing by both energies makes the result independent of volume: identical tracks give
        // about 1, and so do inverted ones because of fabs. The tiny constant avoids dividing by
        // zero on silence.
        return std::fabs(ab) / std::sqrt(aa * bb + 1e-12);
    };
    // Starting j after i tests each pair once, six for the four tracks, and never a track against
    // itself.
    for (size_t i = 0; i < made.size(); ++i)
        for (size_t j = i + 1; j < made.size(); ++j)
            EXPECT_LT(correlation(*made[i], *made[j]), 0.3) << tracks[i] << " vs " << tracks[j];
}

}  // namespace
}  // namespace gx::content
