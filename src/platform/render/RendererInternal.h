#pragma once
// What the parts of the renderer share (Renderer*.cpp only): instance and
// vertex layouts, draw groups and the static cells they gather, the frustum,
// the pose cache and the renderer's state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2DBatch.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/OcclusionBuffer.h"
#include "platform/render/PoseCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace platform {

class Camera;
class Window;

namespace render_detail {

struct Instance {
    Mat4 model;
    Color color;
    Vec4 uvTransform;  // texture offset, scale: per instance so scrolling never splits a batch
};

inline Vec4 UvTransform(const Material& m) { return Vec4(m.textureOffset, m.textureScale); }

// Lines, particles and shadows: world-space vertices with their own colour.
struct DynVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

enum MaterialFlags : uint8_t { kEmissive = 1, kTransparent = 2, kAdditive = 4, kDoubleSided = 8 };

inline uint8_t FlagsOf(const Material& m) {
    return uint8_t((m.emissive ? kEmissive : 0) | (m.transparent ? kTransparent : 0) |
                   (m.transparent && m.additive ? kAdditive : 0) | (m.doubleSided ? kDoubleSided : 0));
}

// What one instanced draw shares: mesh, submesh, texture and state.
struct GroupKey {
    const Mesh* mesh;
    const Texture* texture;
    uint32_t subMesh;
    uint8_t flags;
    bool operator==(const GroupKey&) const = default;
};

inline size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const {
        size_t h = std::hash<const void*>()(k.mesh);
        h = Mix(h, std::hash<const void*>()(k.texture));
        h = Mix(h, k.subMesh);
        return Mix(h, k.flags);
    }
};

// Static scenery is kept in cells so that whole cells are culled at once.
constexpr float kCellSize = 64.f;

struct CellKey {
    GroupKey group;
    int32_t x, z;
    bool operator==(const CellKey&) const = default;
};

struct CellKeyHash {
    size_t operator()(const CellKey& k) const {
        return Mix(GroupKeyHash()(k.group), size_t(uint32_t(k.x)) << 32 | uint32_t(k.z));
    }
};

struct DrawGroup;

// The still renderers of one group inside one cell.
struct StaticCell {
    CellKey key;
    DrawGroup* group = nullptr;
    std::vector<Instance> instances;
    std::vector<MeshRenderer*> owners;  // who each instance is
    Bounds bounds;
    float distance = 0.f;  // from the eye, this frame
    bool dirty = true;
    long lastUsed = 0;
    int32_t listIndex = -1;  // in Impl::cellList
};

// Everything drawn with one instanced call: the group's visible static cells,
// nearest first, then its moving renderers, in one range of the frame's
// instance buffer.
struct DrawGroup {
    GroupKey key;
    uint32_t serial = 0;  // creation order, so the draw order repeats
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture> texture;  // keeps the key's texture alive while the group exists
    std::vector<StaticCell*> visible;  // this frame
    std::vector<Instance> moving;      // this frame
    size_t first = 0, count = 0;       // range in the frame's instance buffer
    int cellCount = 0;
    long liveFrame = -1;  // the frame it was last listed for drawing
    long lastUsed = 0;
};

struct Plane {
    Vec3 n;
    float d;
};

struct Frustum {
    Plane planes[6];
    void From(const Mat4& m);
    bool Visible(const Bounds& b) const {
        for (const Plane& p : planes)
            if (glm::dot(p.n, b.center) + p.d + glm::dot(glm::abs(p.n), b.extents) < 0.f) return false;
        return true;
    }
};

struct MeshProgram {
    unsigned id = 0;
    int viewProj, tex, cameraPos, sunDir, sunColor, ambientSky, ambientGround, fogColor, fog, emissive;
};

// Mesh shader variants, by these bits.
constexpr int kVariantTextured = 1, kVariantTwoSided = 2, kMeshVariants = 4;

struct SkyProgram {
    unsigned id = 0;
    int invViewProj, top, horizon, ground, sunDir, sunColor;
};

// A transparent thing to draw far to near.
struct TransparentItem {
    float distance;
    const DrawGroup* group;  // a mesh group, or
    uint32_t first, count;   // a range of the frame's dynamic vertices
    const Material* material;
    bool offsetDepth;
};

}  // namespace render_detail

struct Renderer::Impl {
    using Instance = render_detail::Instance;
    using DrawGroup = render_detail::DrawGroup;
    using StaticCell = render_detail::StaticCell;

    Renderer* owner = nullptr;
    Window* window = nullptr;
    Stats stats;
    PoseInterpolator interpolator;
    GroundQuery ground;
    render_detail::MeshProgram meshes[render_detail::kMeshVariants];
    int activeMesh = -1;  // the variant in use, -1 after another program
    render_detail::SkyProgram sky;
    unsigned emptyVao = 0;
    unsigned dynVao = 0, dynVbo = 0;
    size_t dynCapacity = 0;
    unsigned instanceVbo = 0;
    size_t instanceCapacity = 0;
    Draw2DBatch draw2d;
    void* inFlight = nullptr;  // off screen: the fence of the frame still being drawn
    // The 3D view drawn below the screen's resolution (RenderQuality), then
    // stretched onto the screen; made on first use, remade on a new size.
    unsigned scaledFbo = 0, scaledColor = 0, scaledDepth = 0;  // colour is a texture
    unsigned stretchProgram = 0;
    int stretchTex = -1;
    int scaledW = 0, scaledH = 0;
    bool failedScaledTarget = false;

    std::unordered_map<render_detail::GroupKey, std::unique_ptr<DrawGroup>, render_detail::GroupKeyHash> groups;
    std::unordered_map<render_detail::CellKey, std::unique_ptr<StaticCell>, render_detail::CellKeyHash> cells;
    std::vector<StaticCell*> cellList;    // every cell, for the per-frame walk
    std::vector<DrawGroup*> liveGroups;   // groups with something to draw this frame
    std::vector<Instance> frameInstances;  // all of this frame's instances, group after group
    std::vector<std::pair<float, const Instance*>> order;  // a group's instances by distance
    std::vector<render_detail::DynVertex> dynVertices;
    std::vector<render_detail::TransparentItem> transparent;
    std::vector<MeshRenderer*> shadowCasters;
    std::vector<Vec3> ribbon;
    std::vector<Vec2> ribbonUv;
    std::vector<std::pair<float, uint32_t>> particleOrder;
    PoseCache poses;
    OcclusionBuffer occlusion;
    std::shared_ptr<Mesh> unitBox;  // the mesh whose still instances hide what is behind them
    DrawGroup shadowGroup;
    uint32_t nextSerial = 0;

    render_detail::Frustum frustum;
    Mat4 view{1.f}, proj{1.f}, viewProj{1.f};
    Vec3 eye{0.f};
    float alpha = 1.f;
    long frame = 0;

    ~Impl();
    bool Init(std::string* error);
    void Frame(float alpha);
    // Binds the scaled target at w x h; false (the screen stays bound) when it cannot be made.
    bool BindScaledTarget(int w, int h);
    void DeleteScaledTarget();
    // Draws the scaled target over the whole screen (the screen bound).
    void StretchScaledTarget(int w, int h);
    void Pace();

    // Bookkeeping (RendererBatches.cpp).
    void UpdateRenderers();
    void AddStatic(MeshRenderer* mr);
    void RemoveStatic(MeshRenderer* mr);
    void AddMoving(MeshRenderer* mr, const Mat4& model);
    bool Interpolated(const MeshRenderer& mr, Mat4& model);
    DrawGroup& GroupFor(const render_detail::GroupKey& key, const std::shared_ptr<Mesh>& m,
                        const std::shared_ptr<Texture>& t);
    void MarkLive(DrawGroup& g);
    void CullStatic();
    void BuildInstances();
    void Prune();

    // GL work (RendererDraw.cpp).
    void EnsureMeshGpu(const Mesh& m);
    void UploadInstances();
    void SetCommonUniforms();
    void BindMaterial(uint8_t flags, const Texture* tex);
    void DrawGroupRange(const DrawGroup& g, size_t first, size_t count);
    void DrawOpaque();
    void DrawSky(const Camera& cam);

    // Shadows, lines, particles, transparent meshes (RendererEffects.cpp).
    void BuildShadows();
    void BuildTransparent();
    void DrawTransparent();
    void DrawDynRange(const render_detail::TransparentItem& it);
};

}  // namespace platform
