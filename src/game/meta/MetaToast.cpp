#include "game/meta/MetaToast.h"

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

bool PayTogether(int coins, const std::function<void()>& also) {
    return Platform::Current().prefs().Atomically([&] {
        if (also) also();
        GX_API::AddCurrency(coins);
    });
}

}  // namespace gx::meta
