#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2DBatch.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Shaders.h"
#include "platform/render/Window.h"

namespace platform {

namespace {

Renderer* current = nullptr;

struct Instance {
    Mat4 model;
    Color color;
    Vec4 uvTransform;  // texture offset, scale: per instance so scrolling never splits a batch
};

Vec4 UvTransform(const Material& m) { return Vec4(m.textureOffset, m.textureScale); }

// Lines, particles and shadows: world-space vertices with their own colour.
struct DynVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

enum MaterialFlags : uint8_t { kEmissive = 1, kTransparent = 2, kAdditive = 4, kDoubleSided = 8 };

uint8_t FlagsOf(const Material& m) {
    return uint8_t((m.emissive ? kEmissive : 0) | (m.transparent ? kTransparent : 0) |
                   (m.transparent && m.additive ? kAdditive : 0) | (m.doubleSided ? kDoubleSided : 0));
}

struct BatchKey {
    const Mesh* mesh;
    const Texture* texture;
    uint32_t subMesh;
    int32_t cellX, cellZ;
    uint8_t flags;
    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && texture == o.texture && subMesh == o.subMesh && cellX == o.cellX && cellZ == o.cellZ && flags == o.flags;
    }
};

struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        size_t h = std::hash<const void*>()(k.mesh);
        const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>()(k.texture));
        mix(k.subMesh);
        mix(size_t(uint32_t(k.cellX)) << 32 | uint32_t(k.cellZ));
        mix(k.flags);
        return h;
    }
};

struct Batch {
    BatchKey key;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture> texture;
    std::vector<Instance> instances;
    std::vector<MeshRenderer*> owners;  // static batches: who each instance is
    Bounds bounds;
    bool dirty = true;
    unsigned vbo = 0;
    size_t capacity = 0;
    size_t dynamicOffset = 0;  // dynamic batches: first instance in the frame's buffer
    long lastUsed = 0;         // frame number, for dropping batches nobody uses
};

// Static scenery is grouped in cells so whole cells can be culled.
constexpr float kCellSize = 64.f;

struct Plane {
    Vec3 n;
    float d;
};

struct Frustum {
    Plane planes[6];
    void From(const Mat4& m) {
        const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float len = glm::length(Vec3(p[i]));
            planes[i] = Plane{Vec3(p[i]) / len, p[i].w / len};
        }
    }
    bool Visible(const Bounds& b) const {
        for (const Plane& p : planes)
            if (glm::dot(p.n, b.center) + p.d + glm::dot(glm::abs(p.n), b.extents) < 0.f) return false;
        return true;
    }
};

struct MeshProgram {
    unsigned id = 0;
    int viewProj, tex, cameraPos, sunDir, sunColor, ambientSky, ambientGround, fogColor, fog,
        emissive;
};

struct SkyProgram {
    unsigned id = 0;
    int invViewProj, cameraPos, top, horizon, ground, sunDir, sunColor;
};

// A transparent thing to draw far to near.
struct TransparentItem {
    float distance;
    Batch* batch;          // a mesh batch, or
    uint32_t first, count;  // a range of the frame's dynamic vertices
    const Material* material;
    bool offsetDepth;
};

}  // namespace

struct Renderer::Impl {
    Window* window = nullptr;
    Stats stats;
    PoseInterpolator interpolator;
    GroundQuery ground;
    MeshProgram mesh;
    SkyProgram sky;
    unsigned emptyVao = 0;
    unsigned dynVao = 0, dynVbo = 0;
    size_t dynCapacity = 0;
    unsigned instanceVbo = 0;
    size_t instanceCapacity = 0;
    Draw2DBatch draw2d;

    std::unordered_map<BatchKey, std::unique_ptr<Batch>, BatchKeyHash> staticBatches;
    std::unordered_map<BatchKey, std::unique_ptr<Batch>, BatchKeyHash> dynamicBatches;
    std::vector<Batch*> liveDynamic;  // dynamic batches with instances this frame
    std::vector<Instance> dynamicInstances;
    std::vector<DynVertex> dynVertices;
    std::vector<TransparentItem> transparent;
    std::vector<MeshRenderer*> shadowCasters;
    std::vector<Vec3> ribbon;
    std::vector<Vec2> ribbonUv;
    std::vector<std::pair<float, uint32_t>> particleOrder;
    struct PoseEntry {
        const GameObject* go;
        bool has;
        Mat4 correction;  // interpolated pose * inverse(current pose)
    };
    std::vector<PoseEntry> poses;
    Batch shadowBatch;

    Frustum frustum;
    Mat4 view{1.f}, proj{1.f}, viewProj{1.f};
    Vec3 eye{0.f};
    bool haveCamera = false;

    ~Impl();
    bool Init(std::string* error);
    void Frame(float alpha);
    void UpdateRenderers(float alpha);
    void AddStatic(MeshRenderer* mr);
    void RemoveStatic(MeshRenderer* mr);
    void AddDynamic(MeshRenderer* mr, const Mat4& model);
    bool Interpolated(const MeshRenderer& mr, float alpha, Mat4& model);
    Batch& DynamicBatch(const BatchKey& key, const std::shared_ptr<Mesh>& m, const std::shared_ptr<Texture>& t);
    void EnsureMeshGpu(const Mesh& m);
    void UploadStatic(Batch& b);
    void UploadDynamicInstances();
    void DrawSky(const Camera& cam);
    void SetCommonUniforms();
    void BindMaterial(uint8_t flags, const Texture* tex);
    void Prune();
    long frame = 0;
    void DrawBatch(const Batch& b, unsigned vbo, size_t firstInstance, size_t count);
    void BuildShadows();
    void BuildTransparent();
    void DrawTransparent();
    void DrawDynRange(const TransparentItem& it);
};

namespace {

BatchKey KeyFor(const Mesh* mesh, uint32_t sub, const Material& m) {
    return BatchKey{mesh, m.texture.get(), sub, 0, 0, FlagsOf(m)};
}

const Material& MaterialFor(const MeshRenderer& mr, size_t sub) {
    const auto& mats = mr.materials();
    return mats[std::min(sub, mats.size() - 1)];
}

}  // namespace

Renderer::Impl::~Impl() {
    for (auto& [key, b] : staticBatches)
        for (MeshRenderer* mr : b->owners) mr->slots().clear();
    if (gl::ContextSerial() == 0) return;
    auto& g = gl::f;
    const auto drop = [&g](Batch& b) {
        if (b.vbo) g.DeleteBuffers(1, &b.vbo);
    };
    for (auto& [key, b] : staticBatches) drop(*b);
    if (mesh.id) g.DeleteProgram(mesh.id);
    if (sky.id) g.DeleteProgram(sky.id);
    g.DeleteVertexArrays(1, &emptyVao);
    g.DeleteVertexArrays(1, &dynVao);
    g.DeleteBuffers(1, &dynVbo);
    g.DeleteBuffers(1, &instanceVbo);
}

bool Renderer::Impl::Init(std::string* error) {
    auto& g = gl::f;
    const char* header = window->shaderHeader();
    mesh.id = gl::BuildProgram(header, shaders::kMeshVertex, shaders::kMeshFragment, error);
    if (!mesh.id) return false;
    sky.id = gl::BuildProgram(header, shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky.id) return false;
    if (!draw2d.Init(header, error)) return false;
    const auto loc = [&g](unsigned p, const char* n) { return g.GetUniformLocation(p, n); };
    mesh.viewProj = loc(mesh.id, "uViewProj");
    mesh.tex = loc(mesh.id, "uTex");
    mesh.cameraPos = loc(mesh.id, "uCameraPos");
    mesh.sunDir = loc(mesh.id, "uSunDir");
    mesh.sunColor = loc(mesh.id, "uSunColor");
    mesh.ambientSky = loc(mesh.id, "uAmbientSky");
    mesh.ambientGround = loc(mesh.id, "uAmbientGround");
    mesh.fogColor = loc(mesh.id, "uFogColor");
    mesh.fog = loc(mesh.id, "uFog");
    mesh.emissive = loc(mesh.id, "uEmissive");
    sky.invViewProj = loc(sky.id, "uInvViewProj");
    sky.cameraPos = loc(sky.id, "uCameraPos");
    sky.top = loc(sky.id, "uTop");
    sky.horizon = loc(sky.id, "uHorizon");
    sky.ground = loc(sky.id, "uGround");
    sky.sunDir = loc(sky.id, "uSunDir");
    sky.sunColor = loc(sky.id, "uSunColor");

    g.GenVertexArrays(1, &emptyVao);
    g.GenBuffers(1, &instanceVbo);
    g.GenVertexArrays(1, &dynVao);
    g.GenBuffers(1, &dynVbo);
    g.BindVertexArray(dynVao);
    g.BindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const GLsizei stride = sizeof(DynVertex);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, position)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, uv)));
    g.EnableVertexAttribArray(7);
    g.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, color)));
    g.BindVertexArray(0);

    shadowBatch.mesh = Meshes::Plane();
    shadowBatch.texture = Textures::ShadowBlob();
    shadowBatch.key = BatchKey{shadowBatch.mesh.get(), shadowBatch.texture.get(), 0, 0, 0,
                               uint8_t(kEmissive | kTransparent | kDoubleSided)};
    dynamicInstances.reserve(1024);
    dynVertices.reserve(4096);
    return true;
}

// --- Renderer bookkeeping -----------------------------------------------------

void Renderer::Impl::AddStatic(MeshRenderer* mr) {
    const auto& m = mr->mesh();
    const Mat4& model = mr->transform().localToWorld();
    const Bounds wb = m->bounds().Transformed(model);
    const Vec3 c = wb.center;
    const int32_t cx = int32_t(std::floor(c.x / kCellSize + 0.5f)), cz = int32_t(std::floor(c.z / kCellSize + 0.5f));
    const size_t subs = m->subMeshes().size();
    auto& slots = mr->slots();
    slots.assign(subs, MeshRenderer::Slot{});
    for (size_t s = 0; s < subs; ++s) {
        const Material& mat = MaterialFor(*mr, s);
        BatchKey key = KeyFor(m.get(), uint32_t(s), mat);
        key.cellX = cx;
        key.cellZ = cz;
        auto& slot = staticBatches[key];
        if (!slot) {
            slot = std::make_unique<Batch>();
            slot->key = key;
            slot->mesh = m;
            slot->texture = mat.texture;
        }
        Batch& b = *slot;
        b.lastUsed = frame;
        slots[s] = MeshRenderer::Slot{&b, uint32_t(b.instances.size())};
        b.instances.push_back(Instance{model, mat.color, UvTransform(mat)});
        b.owners.push_back(mr);
        b.dirty = true;
    }
}

void Renderer::Impl::RemoveStatic(MeshRenderer* mr) {
    auto& slots = mr->slots();
    for (size_t s = 0; s < slots.size(); ++s) {
        Batch* b = static_cast<Batch*>(slots[s].batch);
        if (!b) continue;
        const uint32_t i = slots[s].index;
        const uint32_t last = uint32_t(b->instances.size() - 1);
        if (i != last) {
            b->instances[i] = b->instances[last];
            b->owners[i] = b->owners[last];
            b->owners[i]->slots()[b->key.subMesh].index = i;
        }
        b->instances.pop_back();
        b->owners.pop_back();
        b->dirty = true;
    }
    slots.clear();
}

Batch& Renderer::Impl::DynamicBatch(const BatchKey& key, const std::shared_ptr<Mesh>& m,
                                    const std::shared_ptr<Texture>& t) {
    auto& slot = dynamicBatches[key];
    if (!slot) {
        slot = std::make_unique<Batch>();
        slot->key = key;
        slot->mesh = m;
    }
    if (slot->instances.empty()) {
        slot->texture = t;  // keep the texture alive while it is drawn
        slot->lastUsed = frame;
        liveDynamic.push_back(slot.get());
    }
    return *slot;
}

void Renderer::Impl::AddDynamic(MeshRenderer* mr, const Mat4& model) {
    const auto& m = mr->mesh();
    if (!frustum.Visible(m->bounds().Transformed(model))) return;
    const size_t subs = m->subMeshes().size();
    for (size_t s = 0; s < subs; ++s) {
        const Material& mat = MaterialFor(*mr, s);
        Batch& b = DynamicBatch(KeyFor(m.get(), uint32_t(s), mat), m, mat.texture);
        b.instances.push_back(Instance{model, mat.color, UvTransform(mat)});
    }
}

bool Renderer::Impl::Interpolated(const MeshRenderer& mr, float alpha, Mat4& model) {
    for (const Transform* t = &mr.transform(); t; t = t->parent()) {
        const GameObject* go = &t->gameObject();
        const PoseEntry* entry = nullptr;
        for (const PoseEntry& e : poses)
            if (e.go == go) {
                entry = &e;
                break;
            }
        if (!entry) {
            Vec3 p;
            Quat q;
            PoseEntry e{go, interpolator(*go, alpha, p, q), Mat4(1.f)};
            if (e.has) {
                const Mat4& now = t->localToWorld();
                const Vec3 s(glm::length(Vec3(now[0])), glm::length(Vec3(now[1])), glm::length(Vec3(now[2])));
                const Mat4 drawn = glm::translate(Mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(Mat4(1.f), s);
                e.correction = drawn * glm::inverse(now);
            }
            poses.push_back(e);
            entry = &poses.back();
        }
        if (entry->has) {
            model = entry->correction * mr.transform().localToWorld();
            return true;
        }
    }
    return false;
}

void Renderer::Impl::UpdateRenderers(float alpha) {
    for (auto* b : liveDynamic) b->instances.clear();
    liveDynamic.clear();
    shadowCasters.clear();
    poses.clear();
    for (MeshRenderer* mr : RenderRegistry::Get().meshes.items()) {
        if (!mr->mesh() || mr->mesh()->indices().empty()) continue;
        const Transform& t = mr->transform();
        const bool changed = t.version() != mr->seenVersion || mr->changeCount() != mr->seenChange;
        if (changed) {
            mr->seenVersion = t.version();
            mr->seenChange = mr->changeCount();
            mr->stillFrames = 0;
        } else if (mr->stillFrames < kStillFramesForStatic) {
            ++mr->stillFrames;
        }
        bool anyTransparent = false;
        for (const Material& m : mr->materials()) anyTransparent |= m.transparent;
        const bool wantStatic = mr->stillFrames >= kStillFramesForStatic && !anyTransparent;
        const bool inStatic = !mr->slots().empty();
        if (inStatic && !wantStatic) RemoveStatic(mr);
        if (mr->castBlobShadow) shadowCasters.push_back(mr);
        if (wantStatic) {
            if (!inStatic) AddStatic(mr);
            continue;
        }
        Mat4 model;
        if (!interpolator || !Interpolated(*mr, alpha, model)) model = t.localToWorld();
        AddDynamic(mr, model);
    }
}

// Batches are kept while in use so steady frames allocate nothing; ones left
// empty for a while (a mesh or texture that went away) are dropped.
void Renderer::Impl::Prune() {
    constexpr long kIdleFrames = 300;
    for (auto it = dynamicBatches.begin(); it != dynamicBatches.end();) {
        if (it->second->instances.empty() && frame - it->second->lastUsed > kIdleFrames)
            it = dynamicBatches.erase(it);
        else
            ++it;
    }
    for (auto it = staticBatches.begin(); it != staticBatches.end();) {
        Batch& b = *it->second;
        if (b.instances.empty() && frame - b.lastUsed > kIdleFrames) {
            if (b.vbo) gl::f.DeleteBuffers(1, &b.vbo);
            it = staticBatches.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Impl::EnsureMeshGpu(const Mesh& m) {
    Mesh::Gpu& gpu = m.gpu();
    auto& g = gl::f;
    const uint64_t serial = gl::ContextSerial();
    if (gpu.vao && gpu.contextSerial == serial && gpu.version == m.version()) return;
    if (!gpu.vao || gpu.contextSerial != serial) {
        g.GenVertexArrays(1, &gpu.vao);
        g.GenBuffers(1, &gpu.vbo);
        g.GenBuffers(1, &gpu.ibo);
        gpu.contextSerial = serial;
        g.BindVertexArray(gpu.vao);
        g.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        const GLsizei stride = sizeof(Vertex);
        g.EnableVertexAttribArray(0);
        g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        g.EnableVertexAttribArray(1);
        g.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        g.EnableVertexAttribArray(2);
        g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        for (int a = 3; a <= 8; ++a) {
            g.EnableVertexAttribArray(GLuint(a));
            g.VertexAttribDivisor(GLuint(a), 1);
        }
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
        g.BindVertexArray(gpu.vao);
        g.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices().size() * sizeof(Vertex)), m.vertices().data(),
                 GL_STATIC_DRAW);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices().size() * sizeof(uint32_t)), m.indices().data(),
                 GL_STATIC_DRAW);
    gpu.version = m.version();
}

void Renderer::Impl::UploadStatic(Batch& b) {
    auto& g = gl::f;
    if (!b.vbo) g.GenBuffers(1, &b.vbo);
    g.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
    const size_t bytes = b.instances.size() * sizeof(Instance);
    if (bytes > b.capacity) {
        b.capacity = std::max(bytes, b.capacity + b.capacity / 2);
        g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) g.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), b.instances.data());
    const Bounds& mb = b.mesh->bounds();
    for (size_t i = 0; i < b.instances.size(); ++i) {
        const Bounds w = mb.Transformed(b.instances[i].model);
        if (i == 0)
            b.bounds = w;
        else
            b.bounds.Encapsulate(w);
    }
    b.dirty = false;
    ++stats.staticUploads;
}

void Renderer::Impl::UploadDynamicInstances() {
    dynamicInstances.clear();
    for (Batch* b : liveDynamic) {
        b->dynamicOffset = dynamicInstances.size();
        dynamicInstances.insert(dynamicInstances.end(), b->instances.begin(), b->instances.end());
    }
    if (!shadowBatch.instances.empty()) {
        shadowBatch.dynamicOffset = dynamicInstances.size();
        dynamicInstances.insert(dynamicInstances.end(), shadowBatch.instances.begin(), shadowBatch.instances.end());
    }
    if (dynamicInstances.empty()) return;
    auto& g = gl::f;
    g.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = dynamicInstances.size() * sizeof(Instance);
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    g.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), dynamicInstances.data());
}

void Renderer::Impl::SetCommonUniforms() {
    auto& g = gl::f;
    const RenderSettings& rs = RenderSettings::Current();
    Vec3 sunDir = glm::normalize(Vec3(-0.35f, -0.8f, -0.45f));
    Vec3 sunColor(1.f, 0.97f, 0.9f);
    if (Light* l = Light::sun()) {
        sunDir = l->direction();
        sunColor = Vec3(l->color) * l->intensity;
    }
    g.UseProgram(mesh.id);
    g.UniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    g.Uniform3f(mesh.cameraPos, eye.x, eye.y, eye.z);
    g.Uniform3f(mesh.sunDir, sunDir.x, sunDir.y, sunDir.z);
    g.Uniform3f(mesh.sunColor, sunColor.x, sunColor.y, sunColor.z);
    const Vec3 amb = Vec3(rs.ambient);
    // Light from below is the ground's bounce: the ambient a little darker and warmer.
    const Vec3 ambGround = amb * Vec3(0.62f, 0.6f, 0.56f);
    g.Uniform3f(mesh.ambientSky, amb.x, amb.y, amb.z);
    g.Uniform3f(mesh.ambientGround, ambGround.x, ambGround.y, ambGround.z);
    g.Uniform3f(mesh.fogColor, rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
    g.Uniform3f(mesh.fog, rs.fogStart, rs.fogEnd, rs.fog ? 1.f : 0.f);
    g.Uniform1i(mesh.tex, 0);
    g.ActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::BindMaterial(uint8_t flags, const Texture* tex) {
    auto& g = gl::f;
    g.BindTexture(GL_TEXTURE_2D, tex ? tex->glId() : Textures::White()->glId());
    g.Uniform1f(mesh.emissive, (flags & kEmissive) ? 1.f : 0.f);
    if (flags & kDoubleSided)
        g.Disable(GL_CULL_FACE);
    else
        g.Enable(GL_CULL_FACE);
    if (flags & kTransparent) {
        g.Enable(GL_BLEND);
        if (flags & kAdditive)
            g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        g.DepthMask(GL_FALSE);
    } else {
        g.Disable(GL_BLEND);
        g.DepthMask(GL_TRUE);
    }
}

void Renderer::Impl::DrawBatch(const Batch& b, unsigned vbo, size_t first, size_t count) {
    if (count == 0) return;
    auto& g = gl::f;
    const Mesh& m = *b.mesh;
    EnsureMeshGpu(m);
    g.BindVertexArray(m.gpu().vao);
    g.BindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    for (int c = 0; c < 4; ++c)
        g.VertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + size_t(c) * sizeof(Vec4)));
    g.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    g.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, uvTransform)));
    BindMaterial(b.key.flags, b.texture.get());
    const Mesh::SubMesh& sm = m.subMeshes()[std::min<size_t>(b.key.subMesh, m.subMeshes().size() - 1)];
    g.DrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(sm.firstIndex) * sizeof(uint32_t)), GLsizei(count));
    ++stats.drawCalls;
    stats.instances += int(count);
    ++stats.batches;
}

void Renderer::Impl::DrawSky(const Camera& cam) {
    auto& g = gl::f;
    const RenderSettings& rs = RenderSettings::Current();
    if (cam.clearMode == Camera::ClearMode::SolidColor) return;
    Vec3 sunDir = glm::normalize(Vec3(-0.35f, -0.8f, -0.45f));
    Vec3 sunColor(1.f);
    if (Light* l = Light::sun()) {
        sunDir = l->direction();
        sunColor = Vec3(l->color) * l->intensity;
    }
    // The sky sits at infinity: rotation only.
    Mat4 viewRot = view;
    viewRot[3] = Vec4(0.f, 0.f, 0.f, 1.f);
    const Mat4 inv = glm::inverse(proj * viewRot);
    g.Disable(GL_DEPTH_TEST);
    g.DepthMask(GL_FALSE);
    g.Disable(GL_BLEND);
    g.Disable(GL_CULL_FACE);
    g.UseProgram(sky.id);
    g.UniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, &inv[0][0]);
    g.Uniform3f(sky.cameraPos, 0.f, 0.f, 0.f);
    g.Uniform3f(sky.top, rs.skyTop.x, rs.skyTop.y, rs.skyTop.z);
    g.Uniform3f(sky.horizon, rs.skyHorizon.x, rs.skyHorizon.y, rs.skyHorizon.z);
    g.Uniform3f(sky.ground, rs.skyGround.x, rs.skyGround.y, rs.skyGround.z);
    g.Uniform3f(sky.sunDir, sunDir.x, sunDir.y, sunDir.z);
    g.Uniform3f(sky.sunColor, sunColor.x, sunColor.y, sunColor.z);
    g.BindVertexArray(emptyVao);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    g.Enable(GL_DEPTH_TEST);
}

void Renderer::Impl::BuildShadows() {
    shadowBatch.instances.clear();
    const float strength = std::clamp(RenderSettings::Current().shadowStrength, 0.f, 1.f);
    if (strength <= 0.f) return;
    for (MeshRenderer* mr : shadowCasters) {
        const Mesh& m = *mr->mesh();
        Mat4 model = mr->transform().localToWorld();
        if (interpolator) Interpolated(*mr, 1.f, model);
        // The footprint: the mesh's box seen from above, along the object's heading.
        Vec3 fwd = Vec3(model[2]);
        fwd.y = 0.f;
        if (glm::dot(fwd, fwd) < 1e-8f) fwd = Vec3(0.f, 0.f, 1.f);
        fwd = glm::normalize(fwd);
        const Vec3 side(fwd.z, 0.f, -fwd.x);
        float minF = 1e30f, maxF = -1e30f, minS = 1e30f, maxS = -1e30f, minY = 1e30f;
        const Vec3 lo = m.bounds().min(), hi = m.bounds().max();
        for (int i = 0; i < 8; ++i) {
            const Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const Vec3 w = Vec3(model * Vec4(c, 1.f));
            minF = std::min(minF, glm::dot(w, fwd));
            maxF = std::max(maxF, glm::dot(w, fwd));
            minS = std::min(minS, glm::dot(w, side));
            maxS = std::max(maxS, glm::dot(w, side));
            minY = std::min(minY, w.y);
        }
        const float cf = (minF + maxF) * 0.5f, cs = (minS + maxS) * 0.5f;
        Vec3 centre = fwd * cf + side * cs;
        const float length = (maxF - minF) * mr->blobShadowScale, width = (maxS - minS) * mr->blobShadowScale;
        Vec3 point(centre.x, 0.f, centre.z), normal = kUp;
        if (ground) {
            if (!ground(Vec3(centre.x, minY + 0.5f, centre.z), 20.f, point, normal)) continue;
        } else if (minY < -0.25f) {
            continue;  // below the default ground
        }
        const float height = std::max(0.f, minY - point.y);
        // Lean the spot away from the sun so it shows beside the object.
        if (const Light* sun = Light::sun()) {
            const Vec3 d = sun->direction();
            const float lean = std::min(0.5f * (height + 0.5f) / std::max(0.35f, -d.y), 0.25f * std::min(length, width));
            const Vec3 flat(d.x, 0.f, d.z);
            if (glm::dot(flat, flat) > 1e-6f) point += glm::normalize(flat) * lean * glm::length(flat);
        }
        const float fade = 1.f - std::clamp(height / std::max(1.5f, std::min(length, width)), 0.f, 1.f);
        if (fade <= 0.01f) continue;
        normal = glm::normalize(normal);
        Vec3 f = fwd - normal * glm::dot(fwd, normal);
        if (glm::dot(f, f) < 1e-8f) f = Vec3(0.f, 0.f, 1.f);
        f = glm::normalize(f);
        const Vec3 s = glm::cross(normal, f);
        Mat4 shadow(1.f);
        shadow[0] = Vec4(s * width, 0.f);
        shadow[1] = Vec4(normal, 0.f);
        shadow[2] = Vec4(f * length, 0.f);
        shadow[3] = Vec4(point + normal * 0.03f, 1.f);
        shadowBatch.instances.push_back(Instance{shadow, Color(0.f, 0.f, 0.f, strength * fade), Vec4(0, 0, 1, 1)});
    }
}

void Renderer::Impl::BuildTransparent() {
    transparent.clear();
    dynVertices.clear();
    for (Batch* b : liveDynamic) {
        if (!(b->key.flags & kTransparent)) continue;
        // Far to near inside the batch, and the batch at its nearest.
        std::sort(b->instances.begin(), b->instances.end(), [this](const Instance& x, const Instance& y) {
            return glm::distance(Vec3(x.model[3]), eye) > glm::distance(Vec3(y.model[3]), eye);
        });
        const float d = glm::distance(Vec3(b->instances.back().model[3]), eye);
        transparent.push_back(TransparentItem{d, b, 0, 0, nullptr, false});
    }
    for (LineRenderer* lr : RenderRegistry::Get().lines.items()) {
        lr->BuildRibbon(eye, ribbon, ribbonUv);
        if (ribbon.size() < 4) continue;
        const uint32_t first = uint32_t(dynVertices.size());
        const Color c = lr->color * lr->material.color;
        Vec3 centre(0.f);
        for (size_t i = 0; i + 3 < ribbon.size(); i += 2) {
            const DynVertex l0{ribbon[i], ribbonUv[i], c}, r0{ribbon[i + 1], ribbonUv[i + 1], c};
            const DynVertex l1{ribbon[i + 2], ribbonUv[i + 2], c}, r1{ribbon[i + 3], ribbonUv[i + 3], c};
            dynVertices.insert(dynVertices.end(), {l0, r0, r1, l0, r1, l1});
            centre += ribbon[i];
        }
        centre /= float(ribbon.size() / 2);
        transparent.push_back(TransparentItem{glm::distance(centre, eye), nullptr, first,
                                              uint32_t(dynVertices.size()) - first, &lr->material,
                                              lr->alignment == LineRenderer::Alignment::Flat});
    }
    const Vec3 camRight(view[0][0], view[1][0], view[2][0]);
    const Vec3 camUp(view[0][1], view[1][1], view[2][1]);
    for (ParticleSystem* ps : RenderRegistry::Get().particles.items()) {
        const auto& parts = ps->particles();
        if (parts.empty()) continue;
        const bool local = ps->simulationSpace == ParticleSystem::Space::Local;
        const Mat4& m = ps->transform().localToWorld();
        particleOrder.clear();
        for (uint32_t i = 0; i < parts.size(); ++i) {
            const Vec3 p = local ? Vec3(m * Vec4(parts[i].position, 1.f)) : parts[i].position;
            particleOrder.emplace_back(glm::distance(p, eye), i);
        }
        if (!ps->material.additive)
            std::sort(particleOrder.begin(), particleOrder.end(), [](auto& a, auto& b) { return a.first > b.first; });
        const uint32_t first = uint32_t(dynVertices.size());
        for (const auto& [dist, i] : particleOrder) {
            const auto& p = parts[i];
            const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
            const Color c = glm::mix(p.color, ps->endColor, t) * ps->material.color;
            const float half = p.size * glm::mix(1.f, ps->endSizeFactor, t) * 0.5f;
            const Vec3 pos = local ? Vec3(m * Vec4(p.position, 1.f)) : p.position;
            const Vec3 r = camRight * half, u = camUp * half;
            const DynVertex a{pos - r - u, {0, 0}, c}, b{pos + r - u, {1, 0}, c};
            const DynVertex cc{pos + r + u, {1, 1}, c}, d{pos - r + u, {0, 1}, c};
            dynVertices.insert(dynVertices.end(), {a, b, cc, a, cc, d});
        }
        transparent.push_back(TransparentItem{particleOrder.empty() ? 0.f : particleOrder.front().first, nullptr,
                                              first, uint32_t(dynVertices.size()) - first, &ps->material, false});
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
    if (dynVertices.empty()) return;
    auto& g = gl::f;
    g.BindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const size_t bytes = dynVertices.size() * sizeof(DynVertex);
    if (bytes > dynCapacity) dynCapacity = std::max(bytes, dynCapacity * 2);
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynCapacity), nullptr, GL_STREAM_DRAW);
    g.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), dynVertices.data());
}

void Renderer::Impl::DrawDynRange(const TransparentItem& it) {
    auto& g = gl::f;
    const Material& m = *it.material;
    g.BindVertexArray(dynVao);
    // Constant instance attributes: identity model matrix, normal up.
    g.VertexAttrib4f(1, 0.f, 1.f, 0.f, 0.f);
    g.VertexAttrib4f(3, 1.f, 0.f, 0.f, 0.f);
    g.VertexAttrib4f(4, 0.f, 1.f, 0.f, 0.f);
    g.VertexAttrib4f(5, 0.f, 0.f, 1.f, 0.f);
    g.VertexAttrib4f(6, 0.f, 0.f, 0.f, 1.f);
    g.VertexAttrib4f(8, m.textureOffset.x, m.textureOffset.y, m.textureScale.x, m.textureScale.y);
    const uint8_t flags = uint8_t(FlagsOf(m) | kEmissive | kDoubleSided);
    BindMaterial(flags, m.texture.get());
    if (it.offsetDepth) {
        g.Enable(GL_POLYGON_OFFSET_FILL);
        g.PolygonOffset(-1.f, -2.f);
    }
    g.DrawArrays(GL_TRIANGLES, GLint(it.first), GLsizei(it.count));
    if (it.offsetDepth) g.Disable(GL_POLYGON_OFFSET_FILL);
    ++stats.drawCalls;
}

void Renderer::Impl::DrawTransparent() {
    for (const TransparentItem& it : transparent) {
        if (it.batch)
            DrawBatch(*it.batch, instanceVbo, it.batch->dynamicOffset, it.batch->instances.size());
        else
            DrawDynRange(it);
    }
}

void Renderer::Impl::Frame(float alpha) {
    auto& g = gl::f;
    stats = Stats{};
    if ((++frame & 255) == 0) Prune();
    const int w = Screen::width(), h = Screen::height();
    g.Viewport(0, 0, w, h);
    g.Disable(GL_SCISSOR_TEST);
    g.DepthMask(GL_TRUE);
    g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Camera* cam = Camera::main();
    const Color bg = cam ? cam->backgroundColor : Color(0.f, 0.f, 0.f, 1.f);
    g.ClearColor(bg.x, bg.y, bg.z, 1.f);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    haveCamera = cam != nullptr;
    if (cam) {
        view = cam->ViewMatrix();
        proj = cam->ProjectionMatrix();
        viewProj = proj * view;
        eye = cam->transform().position();
        frustum.From(viewProj);
        DrawSky(*cam);
        UpdateRenderers(alpha);
        BuildShadows();
        UploadDynamicInstances();
        g.Enable(GL_DEPTH_TEST);
        g.DepthFunc(GL_LEQUAL);
        g.CullFace(GL_BACK);
        SetCommonUniforms();
        for (auto& [key, b] : staticBatches) {
            if (b->instances.empty()) continue;
            if (b->dirty) UploadStatic(*b);
            if (!frustum.Visible(b->bounds)) continue;
            DrawBatch(*b, b->vbo, 0, b->instances.size());
        }
        for (Batch* b : liveDynamic)
            if (!(b->key.flags & kTransparent)) DrawBatch(*b, instanceVbo, b->dynamicOffset, b->instances.size());
        if (!shadowBatch.instances.empty()) {
            g.Enable(GL_POLYGON_OFFSET_FILL);
            g.PolygonOffset(-1.f, -4.f);
            DrawBatch(shadowBatch, instanceVbo, shadowBatch.dynamicOffset, shadowBatch.instances.size());
            g.Disable(GL_POLYGON_OFFSET_FILL);
        }
        BuildTransparent();
        SetCommonUniforms();
        DrawTransparent();
        g.DepthMask(GL_TRUE);
        g.Disable(GL_BLEND);
        g.BindVertexArray(0);
    }
    draw2d.Begin(w, h);
    current->onOverlay();
    stats.overlayDrawCalls = draw2d.End();
    stats.drawCalls += stats.overlayDrawCalls;
}

// --- Renderer -----------------------------------------------------------------

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    if (impl_->window) impl_->window->MakeCurrent();
    impl_.reset();
    if (current == this) {
        current = nullptr;
        gl::EndContext();
    }
}

std::unique_ptr<Renderer> Renderer::Create(Window& window, std::string* error) {
    if (!window.isOpen()) {
        if (error) *error = "the window is not open";
        return nullptr;
    }
    if (current) {
        if (error) *error = "a renderer already exists";
        return nullptr;
    }
    window.MakeCurrent();
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_->window = &window;
    current = r.get();
    gl::BeginContext();
    if (!r->impl_->Init(error)) {
        Log::Error("renderer: {}", error ? *error : std::string("shader build failed"));
        return nullptr;
    }
    return r;
}

void Renderer::MeshRemoved(MeshRenderer& mr) {
    if (!mr.slots().empty()) impl_->RemoveStatic(&mr);
}

Renderer* Renderer::Current() { return current; }

void Renderer::OnRender(float alpha) {
    RenderFrame(alpha);
    if (autoPresent) impl_->window->SwapBuffers();
}

void Renderer::OnObjectDestroyed(GameObject&) {}

void Renderer::RenderFrame(float alpha) { impl_->Frame(alpha); }

void Renderer::SetPoseInterpolator(PoseInterpolator fn) { impl_->interpolator = std::move(fn); }
void Renderer::SetGroundQuery(GroundQuery fn) { impl_->ground = std::move(fn); }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }
bool Renderer::isGles() const { return impl_->window->isGles(); }
Window& Renderer::window() const { return *impl_->window; }

}  // namespace platform
