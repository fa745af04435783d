#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gx {

class PrefsStore;
class Input;
class RoomClient;
class AudioMixer;
class SpriteAtlas;

// Opens outside pages (the browser on desktop); the headless one only records them.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

class HeadlessUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override;
    std::vector<std::string> opened;
};

// The platform services the game reaches through one object. Each service has a headless
// implementation; the desktop app swaps in the real ones.
class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;

    // The most recently created platform that is still alive.
    static Platform& Current();
    static Platform* TryCurrent() { return current_; }

    // In-memory preferences, headless services.
    static std::unique_ptr<Platform> CreateHeadless();

    PrefsStore& prefs() const { return *prefs_; }
    void SetPrefs(std::unique_ptr<PrefsStore> prefs);
    Input& input() const { return *input_; }
    // The room service's client; it lives as long as the platform, across scene loads.
    RoomClient& room();
    AudioMixer& audio() const { return *audio_; }
    UrlOpener& urls() const { return *urls_; }
    // Generated images and icon glyphs behind sprite names.
    SpriteAtlas& sprites() const { return *sprites_; }
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { urls_ = std::move(opener); }

    bool headless = true;
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

private:
    static inline Platform* current_ = nullptr;
    Platform* previous_ = nullptr;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<RoomClient> room_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<SpriteAtlas> sprites_;
    bool quitRequested_ = false;
};

}  // namespace gx
