/*
 * Keeps reset callbacks in a list that is not emptied, so each ResetAll runs them again in
 * registration order.
 */
#include "platform/engine/Statics.h"

#include <vector>

namespace gx {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void Statics::Register(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void Statics::ResetAll() {
    for (auto& reset : resets()) reset();
}

}  // namespace gx
