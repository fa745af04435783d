#include "game/widgets/AssetHousekeeping.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gx {

void AssetHousekeeping::OnFirstFrame() {
    if (int dropped = Resources::UnloadUnused())
        Log::Info("housekeeping: ", dropped, " unused resources freed");
}

}  // namespace gx
