#include "game/meta/MetaToast.h"

#include <cstdint>

#include "game/profile/GX_API.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx::meta {

void Toast(const std::string& text) {
    if (GX_UIInformer* informer = GX_UIInformer::Instance.get())
        informer->Info(text);
    else
        Log::Warning("rewards: no toast for \"", text, "\"");
}

bool SaveTogether(const std::function<void()>& change) {
    PrefsStore& prefs = Platform::Current().prefs();
    // A store that cannot save (a profile in use elsewhere) takes the writes for the session only.
    const std::uint64_t unsavedBefore = prefs.UnsavedWrites();
    return prefs.Atomically(change) && prefs.UnsavedWrites() == unsavedBefore;
}

bool PayTogether(int coins, const std::function<void()>& also) {
    return SaveTogether([&] {
        if (also) also();
        GX_API::AddCurrency(coins);
    });
}

}  // namespace gx::meta
