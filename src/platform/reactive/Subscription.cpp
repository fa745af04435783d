/*
 * Ends a watch by clearing the flag its WatchSystem entry shares.
 */
#include "platform/reactive/Subscription.h"

namespace gx {

void Subscription::Dispose() {
    if (alive_) *alive_ = false;
    alive_.reset();
}

}  // namespace gx
