#include "game/meta/BannerAdsNew.h"

#include "game/profile/GX_Settings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace gx {

void BannerAdsNew::OnCreate() {
    if (playerInstance && playerInstance.get() != this) {
        engine().Destroy(&gameObject());  // a later load of "Start" brought a second holder
        return;
    }
    playerInstance = this;
    engine().DontDestroyOnLoad(&gameObject());
    RequestBanner();
    hideAd();
}

void BannerAdsNew::OnDestroy() {
    if (playerInstance.get() != this) return;
    playerInstance.ClearIf(this);
    DestroyAd();
}

void BannerAdsNew::RequestBanner() {
    AdNetwork& network = engine().System<AdNetwork>();
    network.Initialize();
    auto settings = GX_Settings::Instance();
    bannerView = BannerView::Create(network, settings ? settings->bannerAdUnit : std::string(),
                                    BannerView::Position::Bottom);
    bannerView->OnAdLoaded.Subscribe(this, &BannerAdsNew::HandleBannerLoaded);
    bannerView->LoadAd(AdRequest::Default());
}

void BannerAdsNew::HandleBannerLoaded() { Log::Info("Ad loaded"); }

void BannerAdsNew::ShowAd() {
    if (bannerView) bannerView->Show();
}

void BannerAdsNew::hideAd() {
    if (bannerView) bannerView->Hide();
}

void BannerAdsNew::DestroyAd() {
    if (!bannerView) return;
    bannerView->Hide();
    bannerView->Destroy();
    bannerView.reset();
}

}  // namespace gx
