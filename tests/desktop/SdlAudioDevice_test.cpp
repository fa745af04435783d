/*
 * Runs the mixer on SDL's audio drivers and checks what the player would hear when a driver works
 * and when none does. One test has SDL's disk driver write the output to a raw file, plays a
 * generated sine, closes the front end and measures the samples read back; the other names a
 * driver that does not exist and expects the mixer to carry on headless. Both set the environment
 * variables before Open, because SDL reads them when audio starts.
 */
#include "platform/desktop/SdlAudioDevice.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "desktop/DesktopPicture.h"
#include "platform/audio/AudioMixer.h"

namespace gx::test {
namespace {

class SdlAudioDeviceTest : public DesktopFixture {
protected:
    // A 440 Hz mono sine that peaks at 0.5; 0.3 seconds makes 14400 samples.
    static AudioClipPtr Tone(float seconds) {
        const int rate = 48000;
        std::vector<float> samples(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2 * kPi * 440.f * i / rate);
        return AudioClip::Create("tone", rate, 1, std::move(samples));
    }
    static std::vector<float> ReadFloats(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The disk driver writes bare samples without a header; the division drops a trailing part
        // of a float.
        std::vector<float> out(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    }
    // Real time passes: the disk driver writes at the pace a sound card would play.
    void RunRealSeconds(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(SdlAudioDeviceTest, TheDiskDriverRecordsWhatTheMixerPlays) {
    auto file = dir / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Open(160, 120);
    AudioMixer& mixer = platform->audio();
    EXPECT_STREQ(mixer.deviceName(), "sdl-disk");
    RunRealSeconds(0.15);  // silence first
    AudioMixer::VoiceParams voice;
    voice.clip = Tone(0.3f);
    voice.volume = 0.8f;
    ASSERT_NE(mixer.Play(voice), 0u);
    RunRealSeconds(0.5);
    frontEnd->Close();
    EXPECT_STREQ(mixer.deviceName(), "headless") << "the mixer gets a silent device back";

    std::vector<float> samples = ReadFloats(file);
    ASSERT_GT(samples.size(), 48000u / 4) << "the recording is too short";
    size_t firstLoud = samples.size();
    float peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
        // firstLoud equal to the size means nothing loud found yet, so it is set once and an
        // entirely quiet recording keeps that value.
        if (std::fabs(samples[i]) > 0.05f && firstLoud == samples.size()) firstLoud = i;
    }
    EXPECT_GT(firstLoud, 0u) << "nothing played before the clip";
    EXPECT_LT(firstLoud, samples.size()) << "the recording is silent";
    // 0.5 from the sine times 0.8 from the voice gives 0.4.
    EXPECT_NEAR(peak, 0.4f, 0.05f) << "clip amplitude times volume";
}

TEST_F(SdlAudioDeviceTest, AMissingSoundCardLeavesTheGameSilentNotBroken) {
    ::setenv("SDL_AUDIODRIVER", "gx-no-such-driver", 1);
    Open(160, 120);
    EXPECT_STREQ(platform->audio().deviceName(), "headless");
    AudioMixer::VoiceParams voice;
    voice.clip = Tone(0.1f);
    EXPECT_NE(platform->audio().Play(voice), 0u);
    RunFrames(3);
}

}  // namespace
}  // namespace gx::test
