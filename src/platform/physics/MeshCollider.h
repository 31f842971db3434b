#pragma once
// A triangle mesh for static scenery (roads, ramps, terrain). It is only
// simulated on static objects and kinematic bodies; under a moving body it is
// skipped with an error line (use ConvexCollider there).
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace platform {

class MeshCollider : public Collider {
    TARMAQ_COMPONENT(MeshCollider)
public:
    MeshCollider();
    ~MeshCollider() override;

    // Vertices in the object's local space (before center), three indices a
    // triangle. Indices out of range or a count not divisible by 3 are refused
    // with an error line and leave the mesh as it was.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Bounds LocalBounds() const override;
    bool SupportsDynamic() const override { return false; }

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<float> packed_;  // what Bullet reads (it keeps pointers to it)
    std::vector<int> packedIndices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    Bounds local_;
};

}  // namespace platform
