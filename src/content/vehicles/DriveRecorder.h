#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gx::content {

// Remembers what a car has run into and where its drive began, so that a scripted session can ask
// "did the car hit a building" and "how far has it gone". Every player car template carries one.
class DriveRecorder : public Component {
public:
    // The distinct tags of everything hit since the drive began, in the order first hit.
    const std::vector<std::string>& collidedTags() const { return tags_; }
    bool HasCollidedWith(const std::string& tag) const;
    Vector3 origin() const { return origin_; }
    float DistanceFromOrigin() const;
    // Starts the record again from where the car is now.
    void Restart();

protected:
    void OnCreate() override { Restart(); }
    void OnCollision(const Collision& collision) override;

private:
    std::vector<std::string> tags_;
    Vector3 origin_;
};

}  // namespace gx::content
