#include "game/vehicles/ShopPurchase.h"

#include "game/profile/GX_API.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {

bool ShopPurchase::Buy() const {
    if (GX_API::GetCurrency() < price_) {
        if (!silentRefusal_) {
            if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(kRefusedSound);
            if (GX_UIInformer* informer = GX_UIInformer::Instance.get()) informer->Info(kNotEnoughCoins);
        }
        return false;
    }
    PrefsStore& prefs = Platform::Current().prefs();
    prefs.Atomically([&] {
        GX_API::ConsumeCurrency(price_);
        for (const Write& write : writes_) prefs.SetInt(write.key, write.value);
        if (alsoStore_) alsoStore_();
    });
    return true;
}

}  // namespace gx
