#include "game/meta/ShowAd.h"

#include <string>

#include "game/meta/BannerAdsNew.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace gx {

void ShowAd::OnFirstFrame() {
    const std::string& scene = engine().activeScene().name;
    GameObject* holder = engine().FindWithTag(BannerAdsNew::kTag);
    reklamScript = holder ? holder->GetComponent<BannerAdsNew>() : nullptr;
    BannerAdsNew* banner = reklamScript.get();
    if (!banner) {
        Log::Warning("ShowAd: no banner holder tagged \"", BannerAdsNew::kTag, "\" in scene \"", scene, "\"");
        return;
    }
    if (scene == "Start") {
        Log::Info("sahne 1");
        banner->hideAd();
    } else if (scene == "Dealer") {
        Log::Info("sahne 2");
        banner->hideAd();
    } else if (scene == "City") {
        Log::Info("sahne 3");
        banner->ShowAd();
    } else if (scene == "Parking") {
        Log::Info("sahne 4");
        banner->ShowAd();
    }
}

}  // namespace gx
