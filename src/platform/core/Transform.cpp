/*
 * Treats the local pose as the truth and derives world values from it through the parent chain. A
 * change of local pose marks the whole subtree dirty and bumps its versions, while the world
 * matrix is rebuilt only when next asked for. World-space setters convert into the parent's space
 * and store local values. Reparenting measures the world pose before relinking, because afterwards
 * the same local values mean a different place.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of QuatFromEuler (yaw * pitch * roll).
    const Mat4 m = glm::mat4_cast(q);
    // Rounding can push the sine slightly past 1, where asin would return NaN, hence the clamp.
    float pitch = std::asin(glm::clamp(-m[2][1], -1.f, 1.f));
    float yaw, roll;
    // Near 90 degrees of pitch, yaw and roll turn about the same axis and the usual terms shrink
    // to zero. Roll is then fixed at 0 and yaw takes the whole turn.
    if (std::abs(m[2][1]) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.f;
    }
    return glm::degrees(Vec3(pitch, yaw, roll));
}

Quat LookRotation(const Vec3& dir, const Vec3& up) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = dir / len;
    Vec3 r = glm::cross(f, up);
    // Looking along `up` gives no sideways axis, so another is borrowed: for f = (0,1,0) and the
    // same up, world Z yields r = (1,0,0). X is used when f itself lies near Z.
    if (glm::length(r) < 1e-6f) r = glm::cross(f, std::abs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0));
    r = glm::normalize(r);
    const Vec3 u = glm::cross(r, f);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = -f;
    return glm::quat_cast(m);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
        // Divides by the parent's scale with its sign kept: world 6 under a parent of -2 gives 6 /
        // 2 * -1 = -3. A zero parent scale gives 0 instead of infinity.
        localScale_ = ws / glm::max(glm::abs(ps), Vec3(1e-6f)) * glm::sign(ps);
        SetPositionAndRotation(wp, wr);
    } else {
        MarkDirty();
    }
    owner_.OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Only the first child with a matching name is followed, with no backtracking into a later
// namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    std::erase(sib, this);
    // The index counts places after removal: moving A to 2 in [A, B, C] gives [B, C, A].
    // SetAsLastSibling passes one too many and relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    ++version_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.f), localScale_);
        // Asking the parent first cleans every ancestor, so a clean transform never sits below a
        // dirty one.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

// Multiplies scales axis by axis and ignores the rotations between levels, so it is inexact under
// a rotated, unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    MarkDirty();
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    SetRotation(LookRotation(worldTarget - position(), up));
}

void Transform::MarkDirty() {
    ++version_;
    // Only a childless transform can stop early. Others must still pass the call down, even when
    // already dirty, so that each descendant's version changes.
    if (dirty_ && children_.empty()) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

}  // namespace platform
