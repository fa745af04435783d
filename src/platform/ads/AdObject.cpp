#include "platform/ads/AdObject.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace gx {

AdObject::AdObject(AdNetwork& network, Kind kind, std::string unitId)
    : network_(network.self_), kind_(kind), unitId_(std::move(unitId)) {}

AdObject::~AdObject() {
    if (AdNetwork* n = network()) n->Forget(*this);
}

AdNetwork* AdObject::network() const {
    auto self = network_.lock();
    return self ? *self : nullptr;
}

void AdObject::LoadAd(const AdRequest&) {
    if (state_ != State::Idle) return;
    if (AdNetwork* n = network()) n->StartLoad(*this);
}

void AdObject::Destroy() {
    if (state_ == State::Destroyed) return;
    if (AdNetwork* n = network()) n->Forget(*this);
    state_ = State::Destroyed;
}

void FullScreenAd::Show() {
    if (AdNetwork* n = network()) n->StartShow(*this);
}

namespace {

template <class T>
std::shared_ptr<T> Registered(AdNetwork& network, std::shared_ptr<T> ad) {
    network.Register(*ad);
    return ad;
}

}  // namespace

std::shared_ptr<RewardedAd> RewardedAd::Create(AdNetwork& network, const std::string& unitId) {
    return Registered(network, std::shared_ptr<RewardedAd>(new RewardedAd(network, unitId)));
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(AdNetwork& network, const std::string& unitId) {
    return Registered(network, std::shared_ptr<InterstitialAd>(new InterstitialAd(network, unitId)));
}

std::shared_ptr<BannerView> BannerView::Create(AdNetwork& network, const std::string& unitId, Position) {
    return Registered(network, std::shared_ptr<BannerView>(new BannerView(network, unitId)));
}

}  // namespace gx
