#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace gx {

void Transform::Recompute() const {
    if (parent_) {
        const WorldPose& p = parent_->World();
        world_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
        world_.rotation = (p.rotation * localRotation_).Normalized();
        world_.scale = Vector3::Scale(p.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldDirty_ = false;
}

void Transform::Invalidate() {
    ++worldVersion_;
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* child : children_) child->Invalidate();
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Invalidate();
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = (parent_ ? parent_->rotation().Inverse() * world : world).Normalized();
    Invalidate();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldPose& w = World();
    return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const WorldPose& w = World();
    Vector3 s = w.scale;
    Vector3 p = w.rotation.Inverse() * (world - w.position);
    auto safe = [](float v, float d) { return std::fabs(d) > 1e-9f ? v / d : 0.f; };
    return {safe(p.x, s.x), safe(p.y, s.y), safe(p.z, s.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::Detach() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
        Invalidate();
    } else {
        owner_.engine().RemoveRoot(&owner_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Engine& engine = owner_.engine();
    bool wasActive = owner_.activeInHierarchy();

    Detach();
    Scene* scene = owner_.scene();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        Invalidate();
        scene = parent->gameObject().scene();
    } else {
        engine.AddRoot(&owner_, scene ? scene : &engine.activeScene());
        scene = owner_.scene();
    }
    owner_.Visit(true, [scene](GameObject& o) {
        o.scene_ = scene;
        return true;
    });
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        auto safe = [](float v, float d) { return std::fabs(d) > 1e-9f ? v / d : v; };
        localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
        Invalidate();
    }
    owner_.RefreshActiveInHierarchy();
    engine.StructureChanged();
    if (wasActive != owner_.activeInHierarchy()) engine.OnActiveChanged(owner_);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? -1 : static_cast<int>(it - parent_->children_.begin());
    }
    if (!owner_.scene()) return -1;
    const auto& roots = owner_.scene()->roots;
    auto it = std::find(roots.begin(), roots.end(), &owner_);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        // Removed first, so the index counts places among the remaining siblings: moving A to 1 in
        // [A, B, C] gives [B, A, C].
        std::erase(list, this);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* scene = owner_.scene()) {
        auto& list = scene->roots;
        std::erase(list, &owner_);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, &owner_);
    }
    owner_.engine().StructureChanged();
}

// Relies on the clamp in SetSiblingIndex to bring the huge index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head || child->gameObject().destroying()) continue;
        if (slash == std::string::npos) return child;
        // Siblings can share a name, so a failed search below one match goes on to the next.
        if (Transform* t = child->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace gx
