#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace gx {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer ", layer, " of \"", name_, "\" is outside 0-31; kept ", layer_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    engine_.LayerChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool was = activeInHierarchy_;
    RefreshActiveInHierarchy();
    // The engine hears of it only when the effective state flips. Activating a child under an
    // inactive parent changes activeSelf_ alone.
    if (was != activeInHierarchy_) engine_.OnActiveChanged(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children.
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    engine_.OnComponentAttached(c);
}

}  // namespace gx
