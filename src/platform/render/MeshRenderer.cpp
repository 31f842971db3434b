/*
 * Keeps a mesh and its materials for drawing and joins the render registry while enabled. Reflect
 * and OnCreate fill both in from content, looking the mesh up by name. Every setter, and taking
 * the non-const material(), raises changeCount_, so a change made any other way needs
 * MarkChanged().
 */
#include "platform/render/MeshRenderer.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"

namespace platform {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, Material material) : mesh_(std::move(mesh)) {
    materials_[0] = std::move(material);
}

MeshRenderer::~MeshRenderer() {
    // A renderer still registered must leave before its memory goes, or the registry would keep a
    // dangling pointer.
    if (registryIndex >= 0) OnDisable();
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    ++changeCount_;
}

void MeshRenderer::SetMaterials(std::vector<Material> m) {
    if (m.empty()) m.emplace_back();
    materials_ = std::move(m);
    ++changeCount_;
}

void MeshRenderer::SetMaterial(size_t index, Material m) {
    if (index >= materials_.size()) materials_.resize(index + 1);
    materials_[index] = std::move(m);
    ++changeCount_;
}

Material& MeshRenderer::material(size_t index) {
    ++changeCount_;
    // Index 3 on a single-material renderer makes four, the gaps filled with defaults. Growth can
    // move the storage, which invalidates references handed out earlier.
    if (index >= materials_.size()) materials_.resize(index + 1);
    return materials_[index];
}

void MeshRenderer::SetColor(const Color& c, size_t index) { material(index).color = c; }

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_) {
        const Vec3 p = transform().position();
        return Bounds(p, Vec3(0.f));
    }
    return mesh_->bounds().Transformed(transform().localToWorld());
}

void MeshRenderer::Reflect(FieldVisitor& v) {
    v.Field("mesh", meshName_);
    v.Field("materials", materials_);
    v.Field("castBlobShadow", castBlobShadow);
    v.Field("blobShadowScale", blobShadowScale);
}

void MeshRenderer::OnCreate() {
    // A mesh given in code wins over the name. An unknown name leaves it null, which worldBounds()
    // answers with a zero-size box.
    if (!mesh_ && !meshName_.empty()) {
        mesh_ = Meshes::ByName(meshName_);
        if (!mesh_) Log::Error("MeshRenderer on '{}': unknown mesh '{}'", gameObject().name(), meshName_);
    }
    if (materials_.empty()) materials_.emplace_back();
}

void MeshRenderer::OnEnable() {
    RenderRegistry::Get().meshes.Add(this);
    seenVersion = ~0u;
    stillFrames = 0;
}

void MeshRenderer::OnDisable() {
    if (Renderer* r = Renderer::Current()) r->MeshRemoved(*this);
    RenderRegistry::Get().meshes.Remove(this);
}

TARMAQ_REGISTER_COMPONENT(platform::MeshRenderer);

}  // namespace platform
