/*
 * Holds a scene object's state and finds components by type on the object, down its subtree or up
 * its parent chain. The downward searches run on Visit, and each search ends in GetComponent or
 * GetComponents, so they share one rule about which components count. New components enter through
 * AddComponent, which passes them to Attach and on to the engine. The Component templates at the
 * end forward to the owning object.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace gx {

// Declared rather than included, because Engine.h includes this header.
class Engine;
struct Scene;

// A node of the scene graph: name, tag, layer, active flag, a Transform and its components.
// Created and owned by the Engine (Engine::CreateObject, Instantiate); freed by Destroy at frame end.
class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroying() const { return destroying_; }

    // Builds the component from `args`, gives this object ownership and returns a borrowed
    // pointer. T's constructor runs before Attach sets owner_, so it can't reach its object yet.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // The first match in attach order, or null. The cast also accepts classes derived from T, so
    // asking for a base type works. Components already marked for destruction are passed over.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        Visit(includeInactive, [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        Visit(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Starts at this object and climbs to the root. Active flags are not checked, unlike in the
    // downward search.
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // The raw list, which also holds components that are marked as destroying.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Depth-first walk; the visitor returns false to stop.
    template <class F>
    bool Visit(bool includeInactive, F&& visitor) {
        // A skipped inactive subtree returns true, so the walk goes on with its siblings; false
        // means the visitor asked to stop.
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visitor(*this)) return false;
        for (Transform* child : transform_.children())
            if (!child->gameObject().Visit(includeInactive, visitor)) return false;
        return true;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's own cached flag, so reading it needs no climb.
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    Transform transform_;
    // Declared after transform_, so it is destroyed first and component destructors run while the
    // transform still exists.
    std::vector<std::unique_ptr<Component>> components_;
};

// These bodies sit here because they need the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace gx
