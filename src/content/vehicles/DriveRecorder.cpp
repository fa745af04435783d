/*
 * Keeps each tag a car hits once and the point its drive began, with Restart, also run on
 * creation, emptying the list and moving that point to the car.
 */
#include "content/vehicles/DriveRecorder.h"

#include <algorithm>

#include "platform/engine/Collision.h"
#include "platform/engine/GameObject.h"

namespace gx::content {

bool DriveRecorder::HasCollidedWith(const std::string& tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

float DriveRecorder::DistanceFromOrigin() const { return Vector3::Distance(transform().position(), origin_); }

void DriveRecorder::Restart() {
    tags_.clear();
    origin_ = transform().position();
}

void DriveRecorder::OnCollision(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    // A repeated tag is dropped, which keeps first-hit order.
    if (!other || HasCollidedWith(other->tag())) return;
    tags_.push_back(other->tag());
}

}  // namespace gx::content
