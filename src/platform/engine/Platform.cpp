/*
 * Builds the set of services and tracks the current platform, each new one remembering its
 * predecessor and handing back to it on destruction. The constructor leaves out preferences, which
 * arrive through SetPrefs, and the room client, which is made on first use.
 */
#include "platform/engine/Platform.h"

#include <cstdlib>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/SpriteAtlas.h"

namespace gx {

void HeadlessUrlOpener::Open(const std::string& url) {
    Log::Info("open url: ", url);
    opened.push_back(url);
}

Platform::Platform() : previous_(current_) {
    current_ = this;
    urls_ = std::make_unique<HeadlessUrlOpener>();
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<AudioMixer>();
    sprites_ = std::make_unique<SpriteAtlas>();
}

Platform::~Platform() {
    if (current_ == this) current_ = previous_;
}

Platform& Platform::Current() {
    if (!current_) {
        // There is nothing to return a reference to, so the process ends; TryCurrent returns null
        // instead.
        Log::Error("no platform has been created");
        std::abort();
    }
    return *current_;
}

std::unique_ptr<Platform> Platform::CreateHeadless() {
    auto p = std::make_unique<Platform>();
    // prefs() dereferences its pointer without a check, so a store must be set before anyone asks
    // for it.
    p->SetPrefs(std::make_unique<MemoryPrefsStore>());
    return p;
}

RoomClient& Platform::room() {
    if (!room_) room_ = std::make_unique<RoomClient>();
    return *room_;
}

void Platform::SetPrefs(std::unique_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }

}  // namespace gx
