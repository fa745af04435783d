/*
 * Exercises audio sources, the mixer, filters and clips without sound hardware. Time moves in two
 * ways: engine frames advance a source's playing state and position, while Mix pulls samples
 * straight into a buffer where peaks can be measured. Changed source and filter settings reach the
 * mixer in a frame, so a Frame comes between such a change and the next Mix. Expected levels start
 * from the peak of 0.5 that Sine gives its clips. One test replaces the mixer's device with one
 * that pulls from its own thread.
 */
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Makes a mono clip of seconds x rate samples, cut to a whole number; 0.25 s at 24000 Hz is 6000
// samples. Sample i belongs to the time i / rate, so the pitch stays the same at any rate.
AudioClipPtr Sine(float seconds, float hz = 440, int rate = 48000) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * kPi * hz * static_cast<float>(i) / rate);
    return AudioClip::Create("sine", rate, 1, std::move(s));
}

struct Levels {
    float left = 0, right = 0;  // peak per channel
    // The last frame in which either channel differs from exactly 0; -1 means the whole buffer was
    // silent.
    int lastSoundingFrame = -1;
};

class AudioTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The listener keeps its default pose, and the position test measures distance and side
        // from there.
        listener = engine->CreateObject("Camera")->AddComponent<AudioListener>();
    }
    AudioMixer& mixer() { return platform->audio(); }
    // The scope ends on return, so the source is enabled with its clip and playOnAwake already
    // set. With play true it is sounding as soon as the caller has it; with play false it waits
    // for a call to Play or PlayOneShot.
    AudioSource* Source(AudioClipPtr clip, bool play = true) {
        GameObject* o = engine->CreateObject("Speaker");
        Engine::ConstructionScope scope(*engine);  // configure before it is enabled
        auto* s = o->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = play;
        return s;
    }
    // Pulls interleaved stereo, two floats per frame with left at 2f and right at 2f + 1, and
    // reduces it to peaks. Mixing uses up the clip, so a second call hears what follows the first.
    Levels Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer().Mix(out.data(), frames);
        Levels l;
        for (int f = 0; f < frames; ++f) {
            l.left = std::max(l.left, std::fabs(out[2 * f]));
            l.right = std::max(l.right, std::fabs(out[2 * f + 1]));
            if (out[2 * f] != 0 || out[2 * f + 1] != 0) l.lastSoundingFrame = f;
        }
        return l;
    }
    AudioListener* listener = nullptr;
};

TEST_F(AudioTest, NonLoopingClipStopsPlayingOnceItsLengthHasPassedEvenWhenTheGameIsPaused) {
    AudioSource* s = Source(Sine(0.5f));
    EXPECT_TRUE(s->isPlaying());
    engine->time.timeScale = 0;  // audio runs on real time
    engine->RunSeconds(0.45);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.45f, 0.02f);
    // 0.55 s have now passed, more than the clip's 0.5 s. The voice has left the mixer and the
    // position is back at 0, ready for another Play.
    engine->RunSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(mixer().voiceCount(), 0u);

    s->pitch = 2;  // twice as fast, half as long
    s->Play();
    // At pitch 2 the clip lasts 0.5 / 2 = 0.25 s, so 0.3 s is past its end.
    engine->RunSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopingClipKeepsPlayingAndItsTimeWraps) {
    AudioSource* s = Source(Sine(0.5f), false);
    s->loop = true;
    s->Play();
    // 2.2 s are four passes of 0.5 s and 0.2 s of the fifth, which is where the time should stand.
    engine->RunSeconds(2.2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 0.02f);
    EXPECT_GT(Mix(4800).left, 0.4f);
}

TEST_F(AudioTest, SourceStopsWhenDisabledAndPlaysOnAwakeAgainWhenEnabled) {
    AudioSource* s = Source(Sine(1));
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 0u);
    s->Play();  // refused: inactive
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // The voice goes with its source: after the frame that follows the destroy, the mixer holds
    // none.
    engine->Destroy(&s->gameObject());
    Frame();
    EXPECT_EQ(mixer().voiceCount(), 0u);
}

TEST_F(AudioTest, PlayStartsWhereTimeWasSetWhileStopped) {
    AudioSource* s = Source(Sine(2), false);
    // Starting at 1.5 s leaves 0.5 s of the two-second clip, which is over within the 0.6 s below.
    // Without the start position it would still be playing.
    s->SetTime(1.5f);
    s->Play();
    engine->RunSeconds(0.6);
    EXPECT_FALSE(s->isPlaying());
    s->SetTime(std::nanf(""));  // ignored
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, OneShotsCountAsPlayingForTheirLength) {
    AudioSource* s = Source(nullptr, false);
    // The volume scales the clip's peak: 0.5 x 0.5 = 0.25. The source has no clip of its own, so
    // isPlaying depends on the one-shot alone.
    s->PlayOneShot(Sine(0.3f), 0.5f);
    s->PlayOneShot(nullptr);  // logged, nothing else
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(Mix(480).left, 0.25f, 0.01f);
    engine->RunSeconds(0.35);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 0u);
}

TEST_F(AudioTest, DistanceGainFollowsTheRolloffBetweenMinAndMaxDistance) {
    AudioMixer::VoiceParams p;
    p.minDistance = 20;
    p.maxDistance = 60;
    struct Case {
        AudioRolloff rolloff;
        float distance, gain;
    };
    // Logarithmic gain is min / distance, with the distance held between 20 and 60: 40 gives 20 /
    // 40 = 0.5, and past 60 it stays at 1/3 and does not fall silent. Linear gain is (60 -
    // distance) / 40: 40 gives 0.5, and from 60 on it is 0.
    const Case cases[] = {
        {AudioRolloff::Logarithmic, 0, 1},
        {AudioRolloff::Logarithmic, 20, 1},
        {AudioRolloff::Logarithmic, 40, 0.5f},
        {AudioRolloff::Logarithmic, 60, 1 / 3.f},
        {AudioRolloff::Logarithmic, 600, 1 / 3.f},
        {AudioRolloff::Linear, 20, 1},
        {AudioRolloff::Linear, 40, 0.5f},
        {AudioRolloff::Linear, 60, 0},
        {AudioRolloff::Linear, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        p.rolloff = c.rolloff;
        EXPECT_NEAR(AudioMixer::DistanceGain(p, c.distance), c.gain, 1e-5f);
    }
    p.minDistance = p.maxDistance = 0;  // degenerate distances must not divide by zero
    EXPECT_TRUE(std::isfinite(AudioMixer::DistanceGain(p, 5)));
}

TEST_F(AudioTest, PositionedSourcesAreQuieterFarAwayAndPannedTowardTheirSide) {
    AudioSource* s = Source(Sine(1));
    s->spatialBlend = 1;
    s->minDistance = 20;
    s->maxDistance = 60;
    s->transform().SetPosition({20, 0, 0});  // at min distance, to the listener's right
    Frame();
    // 960 frames are 20 ms, almost nine periods of 440 Hz, so the buffer is sure to hold the
    // sine's peak. At the minimum distance the gain is 1 and the right channel gets the full 0.5.
    Levels near = Mix(960);
    EXPECT_NEAR(near.right, 0.5f, 0.01f);
    EXPECT_LT(near.left, 0.01f);

    s->transform().SetPosition({0, 0, 60});  // at max distance, straight ahead
    Frame();
    Levels far = Mix(960);
    // 20 / 60 is a gain of 1/3. A source straight ahead reaches both channels at that level, with
    // nothing taken off for the centre.
    EXPECT_NEAR(far.left, 0.5f / 3, 0.01f);
    EXPECT_NEAR(far.right, far.left, 1e-4f);

    listener->transform().SetLocalEulerAngles({0, 90, 0});  // turned right: the source is now on the left
    Frame();
    Levels turned = Mix(960);
    // A ratio is compared here because the source is still 60 away and its level is already cut to
    // a third.
    EXPECT_GT(turned.left, 10 * turned.right);

    s->spatialBlend = 0;  // flat: distance and side no longer matter
    Frame();
    Levels flat = Mix(960);
    EXPECT_NEAR(flat.left, 0.5f, 0.01f);
    EXPECT_NEAR(flat.right, 0.5f, 0.01f);
}

TEST_F(AudioTest, MixIsSilentWhileTheListenerIsPausedAndTimeHolds) {
    AudioSource* s = Source(Sine(1));
    EXPECT_GT(Mix(480).left, 0.4f);
    mixer().SetPaused(true);
    EXPECT_EQ(Mix(480).lastSoundingFrame, -1);
    // These two seconds would outlast the one-second clip if its time ran on, so a source that is
    // still playing proves that the pause holds it.
    engine->RunSeconds(2);
    EXPECT_TRUE(s->isPlaying());
    mixer().SetPaused(false);
    mixer().SetVolume(0.5f);
    // 0.5 x 0.5 = 0.25 with no frame in between: the volume belongs to the mixer and acts at once.
    // Mute is a field of the source and needs the Frame below to get there.
    EXPECT_NEAR(Mix(480).left, 0.25f, 0.01f);
    s->mute = true;
    Frame();
    EXPECT_EQ(Mix(480).lastSoundingFrame, -1);
}

TEST_F(AudioTest, ClipsAtAnotherRateAreResampledToTheirOwnLength) {
    Source(Sine(0.25f, 440, 24000));
    Levels l = Mix(24000);  // half a second at 48 kHz
    EXPECT_GT(l.left, 0.4f);
    // 6000 samples at 24 kHz have to fill 12000 frames at 48 kHz. Sound that ended near frame 6000
    // would mean the clip ran at double speed.
    EXPECT_NEAR(l.lastSoundingFrame, 12000, 2);
}

TEST_F(AudioTest, FiltersCutTheBandTheyAreFor) {
    // 8000 Hz lies four octaves above the cutoff of 500 Hz, so the tone should all but vanish
    // while the filter is on and return to its full level once it is disabled.
    AudioSource* hiss = Source(Sine(1, 8000));
    auto* low = hiss->gameObject().AddComponent<AudioLowPassFilter>();
    low->cutoffFrequency = 500;
    Frame();
    Mix(4800);  // let the filter settle
    EXPECT_LT(Mix(4800).left, 0.05f);
    low->SetEnabled(false);
    Frame();
    EXPECT_GT(Mix(4800).left, 0.4f);
    // Stopped so that the levels below come from the hum alone.
    hiss->Stop();

    AudioSource* hum = Source(Sine(1, 100));
    hum->gameObject().AddComponent<AudioHighPassFilter>()->cutoffFrequency = 5000;
    Frame();
    Mix(4800);
    EXPECT_LT(Mix(4800).left, 0.01f);
}

// Pulls the mix from its own thread, as the desktop device does; or refuses to start.
class ThreadDevice : public AudioDevice {
public:
    explicit ThreadDevice(bool works) : works_(works) {}
    // Stop joins the thread before the members are destroyed; destroying a std::thread that is
    // still joinable ends the program.
    ~ThreadDevice() override { Stop(); }
    const char* name() const override { return "thread"; }
    int sampleRate() const override { return 44100; }
    bool Start(AudioMixer& mixer) override {
        if (!works_) return false;
        // The thread uses this device and the mixer by reference, so both have to outlive it. It
        // mixes 512 stereo frames at a time until stop_ is set.
        thread_ = std::thread([this, &mixer] {
            std::vector<float> buffer(512 * 2);
            while (!stop_) {
                mixer.Mix(buffer.data(), 512);
                ++pulls;
            }
        });
        return true;
    }
    void Stop() override {
        // The flag has to go up before the join, or the join would wait on a loop that does not
        // end. The joinable check covers a device that was not started and a second call to Stop.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Counts finished mixes. It is atomic because the test thread reads it while the device thread
    // adds to it.
    std::atomic<int> pulls{0};

private:
    bool works_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(AudioTest, DeviceThreadMixesWhileTheGamePlaysAndStopsVoices) {
    auto device = std::make_unique<ThreadDevice>(true);
    // Ownership moves into the mixer on the next line; raw may be used until the device is
    // replaced further down.
    ThreadDevice* raw = device.get();
    mixer().SetDevice(std::move(device));
    EXPECT_EQ(mixer().sampleRate(), 44100);
    AudioClipPtr clip = Sine(0.05f);
    AudioSource* s = Source(clip, false);
    s->gameObject().AddComponent<AudioLowPassFilter>();
    // The clip is about three frames long and is restarted in each one, so voices start, get cut
    // off and run out while the other thread is mixing.
    for (int i = 0; i < 300; ++i) {
        s->Play();
        s->PlayOneShot(clip);
        Frame();
    }
    while (raw->pulls < 10) std::this_thread::yield();
    mixer().SetDevice(std::make_unique<ThreadDevice>(false));  // joins the old thread; the new one fails
    EXPECT_STREQ(mixer().deviceName(), "headless");
    // After a failed start the mixer is back at 48000 Hz, the rate that the frame counts in the
    // other tests are based on.
    EXPECT_EQ(mixer().sampleRate(), 48000);
}

TEST(AudioClipTest, UnplayableDataIsRejectedAndNonNumbersSilenced) {
    // In turn: three channels, a rate of 100, no samples at all, and three samples that don't
    // divide into stereo frames.
    EXPECT_EQ(AudioClip::Create("x", 48000, 3, {0, 0, 0}), nullptr);
    EXPECT_EQ(AudioClip::Create("x", 100, 1, {0}), nullptr);
    EXPECT_EQ(AudioClip::Create("x", 48000, 1, {}), nullptr);
    EXPECT_EQ(AudioClip::Create("x", 48000, 2, {0, 0, 0}), nullptr);
    auto clip = AudioClip::Create("x", 8000, 2, {std::nanf(""), 1, 0.5f, INFINITY});
    ASSERT_NE(clip, nullptr);
    // NaN and infinity become 0 while their neighbours are kept. Four samples on two channels make
    // two frames, and the length counts frames, not samples.
    EXPECT_EQ(clip->samples(), (std::vector<float>{0, 1, 0.5f, 0}));
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.f / 8000);
}

}  // namespace
}  // namespace gx::test
