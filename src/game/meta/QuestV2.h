#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class Image;
class Text;

// One row of the quest window.
struct QuestV2 {
    Ref<Text> descriptionTMP;
    Ref<Text> repeatTMP;  // progress
    Ref<Text> rewardTMP;
    Ref<GameObject> notClaimed;  // shown while unreached
    Ref<GameObject> claim;       // the claim button, shown while reached and unclaimed
    Ref<GameObject> claimed;     // shown once claimed
    Ref<Image> background;
    int32_t reward = 0;  // coins paid on claim
};

}  // namespace gx
