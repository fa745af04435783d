#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {

class GameObject;

// Position, rotation and scale relative to the parent, with ordered children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    // A copy would carry the same parent and child pointers without being in that parent's list.
    Transform(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Invalidate();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        Invalidate();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Invalidate();
    }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World values are cached, and recomputed only after this transform or an ancestor changed.
    Vector3 position() const { return World().position; }
    Quaternion rotation() const { return World().rotation; }
    Vector3 lossyScale() const { return World().scale; }
    // Changes whenever the world pose may differ from when it was last read, so a reader that
    // saves it after reading the pose can skip transforms that did not move.
    uint64_t worldVersion() const { return worldVersion_; }
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    // Undoes `TransformDirection`; neither applies position or scale, so lengths are kept.
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    // The new turn is multiplied on the right, so it is applied first, about the object's own axes
    // rather than the parent's.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // `at` throws for an index outside 0..childCount()-1.
    Transform& GetChild(int index) const { return *children_.at(index); }
    // This is the live list; copy it before a loop that re-parents the children.
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of names separated by '/', e.g. "Body/Spoilers".
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class Engine;
    void Detach();
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
    };
    const WorldPose& World() const {
        if (worldDirty_) Recompute();
        return world_;
    }
    void Recompute() const;
    // Marks this transform and its descendants stale; a stale transform's descendants are stale
    // already, so the walk stops there.
    void Invalidate();

    GameObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldPose world_;
    mutable bool worldDirty_ = false;
    uint64_t worldVersion_ = 0;
};

}  // namespace gx
