#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdObject.h"

namespace gx {

// A strip across the bottom of the screen, full width, its height adapted to the orientation. It is
// drawn while loaded and shown; show and hide before it has loaded decide whether it appears then.
class BannerView final : public AdObject {
public:
    enum class Position { Bottom };

    static std::shared_ptr<BannerView> Create(AdNetwork& network, const std::string& unitId,
                                              Position position = Position::Bottom);

    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool visible() const { return visible_; }
    // On screen: loaded and shown.
    bool drawn() const { return visible_ && state() == State::Loaded; }

private:
    BannerView(AdNetwork& network, const std::string& unitId) : AdObject(network, Kind::Banner, unitId) {}
    bool visible_ = true;
};

}  // namespace gx
