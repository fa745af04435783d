#pragma once

#include <functional>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/engine/Ref.h"

namespace gx {

class Engine;
class GameObject;
class Image;
class Text;

// Draws the local network's house adverts as UI that survives scene loads: the banner strip along
// the bottom, and the full-screen advert (a modal canvas over everything) with its countdown,
// progress bar and close button. Built on first use; rebuilt if something destroyed it.
class HouseAdOverlay {
public:
    explicit HouseAdOverlay(Engine& engine) : engine_(engine) {}
    ~HouseAdOverlay();

    std::function<void()> onClose;  // the close button

    void OpenFullScreen(bool rewarded, const AdNetworkSettings& settings);
    void UpdateFullScreen(float secondsLeft, float progress, bool closeAllowed, bool finished);
    void CloseFullScreen();
    void SetBanner(bool shown, const AdNetworkSettings& settings);
    bool bannerShown() const;

private:
    void BuildFullScreen();
    void BuildBanner();
    const AdNetworkSettings::HouseAdvert& NextAdvert(const AdNetworkSettings& settings);

    Engine& engine_;
    bool rewarded_ = false;
    size_t nextAdvert_ = 0;
    Ref<GameObject> fullScreen_, closeButton_, banner_;
    Ref<Image> card_, progress_, bannerStrip_;
    Ref<Text> kindLabel_, title_, line_, countdown_, bannerText_;
};

}  // namespace gx
