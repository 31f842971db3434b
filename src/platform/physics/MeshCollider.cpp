/*
 * Copies a triangle mesh into flat arrays that Bullet reads in place, and builds a static mesh
 * shape over them. Since Bullet holds pointers, SetMesh leaves the simulation before it changes
 * the arrays and rejoins afterwards. The arrays must stay put for as long as the shape is in use.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads the mesh arrays: let the base drop it first.
    LeaveSimulation();
}

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    const std::string& owner = gameObject().name();
    // Both checks come before any change, so a refused mesh leaves the old one simulated.
    if (indices.size() % 3 != 0) {
        Log::Error("MeshCollider on '{}': {} indices is not a whole number of triangles", owner, indices.size());
        return false;
    }
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            Log::Error("MeshCollider on '{}': index {} is past the {} vertices", owner, i, vertices.size());
            return false;
        }
    // Bullet keeps pointers into the arrays: take the collider out while
    // they change.
    PhysicsWorld* w = LeaveSimulation();
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    packed_.clear();
    packed_.reserve(vertices_.size() * 3);
    Vec3 mn(0.f), mx(0.f);
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vec3& v = vertices_[i];
        packed_.insert(packed_.end(), {v.x, v.y, v.z});
        // The first vertex replaces the zero start, so the origin is not drawn into the bounds.
        mn = i ? glm::min(mn, v) : v;
        mx = i ? glm::max(mx, v) : v;
    }
    packedIndices_.assign(indices_.begin(), indices_.end());
    local_ = Bounds::FromMinMax(mn, mx);
    // Marked before rejoining, so the next build makes a new shape from the new arrays.
    MarkShapeDirty();
    JoinSimulation(w);
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    // An empty mesh is accepted by SetMesh but gives no shape here.
    if (packedIndices_.empty()) return nullptr;
    // Strides are three ints a triangle and three scalars a vertex. The float array needs btScalar
    // to be float. The shape points to this object, so it is kept as a member.
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(packedIndices_.size() / 3), const_cast<int*>(packedIndices_.data()), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), const_cast<btScalar*>(packed_.data()), 3 * static_cast<int>(sizeof(btScalar)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
    if (scale != Vec3(1.f)) shape->setLocalScaling(btVector3(scale.x, scale.y, scale.z));
    return shape;
}

Bounds MeshCollider::LocalBounds() const { return Bounds(local_.center + center(), local_.size()); }

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::MeshCollider);
