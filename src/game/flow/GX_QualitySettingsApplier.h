#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Puts the stored options into effect whenever they change: the main camera's draw distance (the
// renderer's fog follows it), the overall volume, the music at half the music volume, and the
// steering mode of the on-screen controls.
class GX_QualitySettingsApplier : public Component {
public:
    void CheckQualitySettings();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
};

}  // namespace gx
