#pragma once

#include <memory>

#include "platform/ads/BannerView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Statics.h"

namespace gx {

// The banner holder: one per run, on an object tagged "Reklam" that survives scene loads. It loads
// the banner once, hidden; each scene's ShowAd shows or hides it.
class BannerAdsNew : public Component {
public:
    static constexpr const char* kTag = "Reklam";

    static inline StaticInstance<BannerAdsNew> playerInstance;
    std::shared_ptr<BannerView> bannerView;

    void RequestBanner();
    void ShowAd();
    void hideAd();
    void DestroyAd();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void HandleBannerLoaded();
};

}  // namespace gx
