#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class ParkourManager;

// The end of a course: the local car reaching it finishes the run, once until the run is retried.
class ParkourFinishLine : public Component {
public:
    Ref<ParkourManager> course;  // the course it ends; found above it when empty

protected:
    void OnCreate() override;
    void OnTrigger(Collider& other) override;
};

}  // namespace gx
