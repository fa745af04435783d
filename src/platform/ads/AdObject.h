#pragma once

#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace gx {

class AdNetwork;

// What a load asks for; the local network serves every request alike.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

struct AdError {
    std::string message;
};

// One advert of the ad network: created for a unit id, loaded, then (for full-screen kinds) shown
// once. Its events are raised on the main thread, in a frame after the one that caused them; none
// is raised once the object is destroyed or dropped.
//
//   Idle --LoadAd--> Loading --> Loaded --Show--> Showing --> Shown
//                            \-> FailedToLoad     \-(fails)-> Shown
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    enum class Kind { Rewarded, Interstitial, Banner };
    enum class State { Idle, Loading, Loaded, FailedToLoad, Showing, Shown, Destroyed };

    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    Kind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }

    // Asks the network for an advert; loaded or failed to load follows. Ignored unless idle.
    void LoadAd(const AdRequest& request = AdRequest::Default());
    // Ends the advert: no more events; one on screen is taken down.
    void Destroy();

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;

protected:
    AdObject(AdNetwork& network, Kind kind, std::string unitId);
    AdNetwork* network() const;

private:
    friend class AdNetwork;
    std::weak_ptr<AdNetwork*> network_;
    Kind kind_;
    std::string unitId_;
    State state_ = State::Idle;
    double loadDue_ = 0;  // real time the load answers
};

// A full-screen advert (rewarded video or interstitial).
class FullScreenAd : public AdObject {
public:
    // Shows the loaded advert over the game; failed to show follows when it cannot.
    void Show();

    Event<> OnAdOpening;
    Event<AdError> OnAdFailedToShow;
    Event<> OnAdClosed;

protected:
    using AdObject::AdObject;
};

}  // namespace gx
