// Renderer: the GL side of a frame. Meshes on the GPU, the frame's one
// instance buffer, material state, instanced draws and the sky.
#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RendererInternal.h"

namespace platform {

using namespace render_detail;

// A point is in view when -w <= x <= w in clip space, and likewise for y and z. Each half of that
// is a sum or difference of matrix rows, which gives six planes facing inwards. The matrix is
// stored by columns, so the rows are picked out by hand.
void Frustum::From(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Scaled to unit normals, so plane tests give true distances: (0, 0, 2, 6) becomes (0, 0,
        // 1, 3).
        const float len = glm::length(Vec3(p[i]));
        planes[i] = Plane{Vec3(p[i]) / len, p[i].w / len};
    }
}

void Renderer::Impl::EnsureMeshGpu(const Mesh& m) {
    Mesh::Gpu& gpu = m.gpu();
    auto& g = gl::f;
    const uint64_t serial = gl::ContextSerial();
    // Up to date only if the buffers belong to this context and hold this version of the mesh. An
    // edited mesh keeps its names and just refills them.
    if (gpu.vao && gpu.contextSerial == serial && gpu.version == m.version()) return;
    // Names from an earlier context mean nothing in this one, so they are overwritten and not
    // deleted.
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
        // Attributes 3 to 8 step once per instance. Only that is stored here; DrawGroupRange
        // points them at the instance buffer on each draw.
        for (int a = 3; a <= 8; ++a) {
            g.EnableVertexAttribArray(GLuint(a));
            g.VertexAttribDivisor(GLuint(a), 1);
        }
        // The index buffer binding is part of the vertex array's state, so it has to be made while
        // that array is bound.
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

// One upload a frame for every instanced draw: the buffer is orphaned and
// refilled, so the driver never waits on last frame's draws.
void Renderer::Impl::UploadInstances() {
    if (frameInstances.empty()) return;
    auto& g = gl::f;
    g.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = frameInstances.size() * sizeof(Instance);
    // At least doubles when it grows, so a rising count seldom reallocates. An instance is 96
    // bytes: with room for 1000 (96,000 bytes), 1100 need 105,600 and the capacity becomes
    // 192,000. It never shrinks.
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    g.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), frameInstances.data());
}

void Renderer::Impl::SetCommonUniforms() {
    auto& g = gl::f;
    const RenderSettings& rs = RenderSettings::Current();
    // The same clamp as in Frame, so the fog closes in along with the far plane.
    const float fogScale = std::clamp(RenderQuality::Current().drawDistance, 0.05f, 1.f);
    Vec3 sunDir = glm::normalize(Vec3(-0.35f, -0.8f, -0.45f));
    Vec3 sunColor(1.f, 0.97f, 0.9f);
    if (Light* l = Light::sun()) {
        sunDir = l->direction();
        sunColor = Vec3(l->color) * l->intensity;
    }
    const Vec3 amb = Vec3(rs.ambient);
    // Light from below is the ground's bounce: the ambient a little darker and warmer.
    const Vec3 ambGround = amb * Vec3(0.62f, 0.6f, 0.56f);
    // Uniform values belong to a program, so every variant gets its own copy before any group is
    // drawn.
    for (const MeshProgram& mesh : meshes) {
        g.UseProgram(mesh.id);
        g.UniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        g.Uniform3f(mesh.cameraPos, eye.x, eye.y, eye.z);
        g.Uniform3f(mesh.sunDir, sunDir.x, sunDir.y, sunDir.z);
        g.Uniform3f(mesh.sunColor, sunColor.x, sunColor.y, sunColor.z);
        g.Uniform3f(mesh.ambientSky, amb.x, amb.y, amb.z);
        g.Uniform3f(mesh.ambientGround, ambGround.x, ambGround.y, ambGround.z);
        g.Uniform3f(mesh.fogColor, rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
        g.Uniform3f(mesh.fog, rs.fogStart * fogScale, rs.fogEnd * fogScale, rs.fog ? 1.f : 0.f);
        g.Uniform1i(mesh.tex, 0);
    }
    // The loop leaves the last variant in use without noting it; -1 makes the next BindMaterial
    // choose again.
    activeMesh = -1;
    g.ActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::BindMaterial(uint8_t flags, const Texture* tex) {
    auto& g = gl::f;
    // Only a lit face that shows its back needs the two-sided variant.
    const int variant = (tex ? kVariantTextured : 0) | ((flags & kDoubleSided) && !(flags & kEmissive) ? kVariantTwoSided : 0);
    if (variant != activeMesh) {
        g.UseProgram(meshes[variant].id);
        activeMesh = variant;
    }
    if (tex) g.BindTexture(GL_TEXTURE_2D, tex->glId());
    g.Uniform1f(meshes[variant].emissive, (flags & kEmissive) ? 1.f : 0.f);
    if (flags & kDoubleSided)
        g.Disable(GL_CULL_FACE);
    else
        g.Enable(GL_CULL_FACE);
    if (flags & kTransparent) {
        g.Enable(GL_BLEND);
        // Additive colour leaves the target's alpha as it was. Ordinary blending builds up
        // coverage, so alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1.
        if (flags & kAdditive)
            g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended faces are tested against depth but do not write it, or a near one would cut out
        // those drawn behind it later.
        g.DepthMask(GL_FALSE);
    } else {
        g.Disable(GL_BLEND);
        g.DepthMask(GL_TRUE);
    }
}

void Renderer::Impl::DrawGroupRange(const DrawGroup& dg, size_t first, size_t count) {
    if (count == 0) return;
    auto& g = gl::f;
    const Mesh& m = *dg.mesh;
    EnsureMeshGpu(m);
    g.BindVertexArray(m.gpu().vao);
    // VertexAttribPointer captures the buffer bound at the time, and EnsureMeshGpu may have left
    // the mesh's vertices there.
    g.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(Instance);
    // The draw call takes no starting instance, so the pointers are moved instead: first = 10
    // starts 960 bytes in.
    const size_t base = first * sizeof(Instance);
    // A matrix fills four attributes, one per column, at locations 3 to 6.
    for (int c = 0; c < 4; ++c)
        g.VertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + size_t(c) * sizeof(Vec4)));
    g.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    g.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, uvTransform)));
    BindMaterial(dg.key.flags, dg.texture.get());
    // A submesh index past the end falls back to the last submesh.
    const Mesh::SubMesh& sm = m.subMeshes()[std::min<size_t>(dg.key.subMesh, m.subMeshes().size() - 1)];
    g.DrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(sm.firstIndex) * sizeof(uint32_t)), GLsizei(count));
    ++stats.drawCalls;
    stats.instances += int(count);
    ++stats.batches;
}

void Renderer::Impl::DrawOpaque() {
    for (const DrawGroup* dg : liveGroups)
        if (!(dg->key.flags & kTransparent)) DrawGroupRange(*dg, dg->first, dg->count);
    if (shadowGroup.count == 0) return;
    auto& g = gl::f;
    // The blobs lie right on the ground. The negative offset pulls them towards the eye so that
    // they win the depth test; otherwise the two surfaces would flicker. They come after the
    // opaque groups because they blend over them.
    g.Enable(GL_POLYGON_OFFSET_FILL);
    g.PolygonOffset(-1.f, -4.f);
    DrawGroupRange(shadowGroup, shadowGroup.first, shadowGroup.count);
    g.Disable(GL_POLYGON_OFFSET_FILL);
}

// Drawn after the opaque geometry at the far plane, so only the pixels that
// nothing covers run the sky's shader.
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
    // Clears the camera's translation, so walking never brings the sky closer. The inverse then
    // turns screen positions back into directions.
    viewRot[3] = Vec4(0.f, 0.f, 0.f, 1.f);
    const Mat4 inv = glm::inverse(proj * viewRot);
    g.Enable(GL_DEPTH_TEST);
    // The cleared depth is 1, the same as the far plane, so a strict "less" would reject the sky
    // everywhere.
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_FALSE);
    g.Disable(GL_BLEND);
    g.Disable(GL_CULL_FACE);
    g.UseProgram(sky.id);
    activeMesh = -1;
    g.UniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, &inv[0][0]);
    g.Uniform3f(sky.top, rs.skyTop.x, rs.skyTop.y, rs.skyTop.z);
    g.Uniform3f(sky.horizon, rs.skyHorizon.x, rs.skyHorizon.y, rs.skyHorizon.z);
    g.Uniform3f(sky.ground, rs.skyGround.x, rs.skyGround.y, rs.skyGround.z);
    g.Uniform3f(sky.sunDir, sunDir.x, sunDir.y, sunDir.z);
    g.Uniform3f(sky.sunColor, sunColor.x, sunColor.y, sunColor.z);
    g.BindVertexArray(emptyVao);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // Blending and culling stay off, since BindMaterial sets both for each draw.
    g.DepthMask(GL_TRUE);
}

}  // namespace platform
