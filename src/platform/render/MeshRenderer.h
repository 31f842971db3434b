#pragma once
// Draws a mesh with one material per submesh at its object's transform.
// Renderers that keep still are batched into static instance buffers that are
// rebuilt only when something in them changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Behaviour {
    TARMAQ_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, Material material);
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> m);

    const std::vector<Material>& materials() const { return materials_; }
    size_t materialCount() const { return materials_.size(); }
    void SetMaterials(std::vector<Material> m);
    void SetMaterial(size_t index, Material m);
    // For changing in place: taking it marks the renderer changed, so the
    // batch it sits in is rebuilt on the next frame.
    Material& material(size_t index = 0);
    const Material& sharedMaterial(size_t index = 0) const { return materials_.at(index); }
    void SetColor(const Color& c, size_t index = 0);
    void MarkChanged() { ++changeCount_; }

    // A soft dark spot on the ground below this object (cars, props).
    bool castBlobShadow = false;
    // Footprint of the shadow relative to the object's bounds.
    float blobShadowScale = 1.5f;

    // World-space box around the mesh.
    Bounds worldBounds() const;

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Renderer bookkeeping.
    uint32_t changeCount() const { return changeCount_; }
    struct Slot {
        void* batch = nullptr;
        uint32_t index = 0;
    };
    std::vector<Slot>& slots() { return slots_; }
    uint32_t seenVersion = ~0u;
    uint32_t seenChange = ~0u;
    int stillFrames = 0;
    int32_t registryIndex = -1;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Material> materials_{Material{}};
    std::string meshName_;
    uint32_t changeCount_ = 0;
    std::vector<Slot> slots_;
};

}  // namespace platform
