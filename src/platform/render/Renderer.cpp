/*
 * Turns the world's cameras, lights and renderers into one finished picture, and keeps the GL
 * objects that outlast a frame. Create makes the window current, opens the GL context and builds
 * the shaders; after that OnRender runs Frame and either swaps or paces. Frame settles the view
 * first, then sorts and culls the renderers, uploads their instances in one go, and draws opaque,
 * sky and transparent in that order before the overlay. The stages hand work on through shared
 * members of Impl (the matrices, liveGroups, frameInstances, stats), so their order matters. One
 * pointer in this file marks the live renderer and keeps a second from being made.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererInternal.h"
#include "platform/render/Shaders.h"
#include "platform/render/Window.h"

namespace platform {

using namespace render_detail;

namespace {
Renderer* current = nullptr;
}  // namespace

Renderer::Impl::~Impl() {
    // Slots are raw pointers into cells that die with this object, while the mesh renderers can
    // outlive it. Emptied, they read as "not in a static cell" to whichever renderer comes next.
    // This part needs no GL, so it comes before the context check.
    for (StaticCell* c : cellList)
        for (MeshRenderer* mr : c->owners) mr->slots().clear();
    if (gl::ContextSerial() == 0) return;
    auto& g = gl::f;
    if (inFlight) g.DeleteSync(static_cast<GLsync>(inFlight));
    for (const MeshProgram& m : meshes)
        if (m.id) g.DeleteProgram(m.id);
    if (sky.id) g.DeleteProgram(sky.id);
    g.DeleteVertexArrays(1, &emptyVao);
    g.DeleteVertexArrays(1, &dynVao);
    g.DeleteBuffers(1, &dynVbo);
    g.DeleteBuffers(1, &instanceVbo);
    DeleteScaledTarget();
    if (stretchProgram) g.DeleteProgram(stretchProgram);
}

// Zeroing the names and the size makes a second call do nothing and makes the next
// BindScaledTarget build from scratch. The stretch program does not depend on the size and is
// kept.
void Renderer::Impl::DeleteScaledTarget() {
    auto& g = gl::f;
    if (scaledFbo) g.DeleteFramebuffers(1, &scaledFbo);
    if (scaledColor) g.DeleteTextures(1, &scaledColor);
    if (scaledDepth) g.DeleteRenderbuffers(1, &scaledDepth);
    scaledFbo = scaledColor = scaledDepth = 0;
    scaledW = scaledH = 0;
}

// True means the target is bound at w by h. False leaves drawing to the window and sets
// failedScaledTarget, which Frame tests before it calls here, so a failure is logged once and not
// on every frame.
bool Renderer::Impl::BindScaledTarget(int w, int h) {
    auto& g = gl::f;
    if (scaledFbo && (w != scaledW || h != scaledH)) DeleteScaledTarget();
    if (!scaledFbo) {
        // Built on first use, so a game that stays at full size never compiles it.
        if (!stretchProgram) {
            std::string error;
            stretchProgram = gl::BuildProgram(window->shaderHeader(), shaders::kStretchVertex, shaders::kStretchFragment,
                                              &error);
            if (!stretchProgram) {
                Log::Error("renderer: {}; drawing at full size", error);
                failedScaledTarget = true;
                return false;
            }
            stretchTex = g.GetUniformLocation(stretchProgram, "uTex");
        }
        g.GenFramebuffers(1, &scaledFbo);
        g.GenTextures(1, &scaledColor);
        g.GenRenderbuffers(1, &scaledDepth);
        g.BindTexture(GL_TEXTURE_2D, scaledColor);
        g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter wants mipmaps, and without them the texture would count as
        // incomplete and sample black. Linear also smooths the stretch, and clamping keeps
        // opposite edges from bleeding into each other.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.BindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
        g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaledColor, 0);
        g.BindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
        g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
        scaledW = w;
        scaledH = h;
        if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("renderer: the reduced-resolution target cannot be made; drawing at full size");
            // Frame carries on into the window after a failure, so the default framebuffer has to
            // be bound again.
            g.BindFramebuffer(GL_FRAMEBUFFER, 0);
            DeleteScaledTarget();
            failedScaledTarget = true;
            return false;
        }
    }
    g.BindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
    return true;
}

bool Renderer::Impl::Init(std::string* error) {
    auto& g = gl::f;
    const char* header = window->shaderHeader();
    const auto loc = [&g](unsigned p, const char* n) { return g.GetUniformLocation(p, n); };
    for (int v = 0; v < kMeshVariants; ++v) {
        // The loop index is itself the set of variant bits. BindMaterial computes the same number
        // to index meshes, so the two must agree.
        const std::string variant = std::string(header) + shaders::MeshVariant(v & kVariantTextured, v & kVariantTwoSided);
        MeshProgram& mesh = meshes[v];
        mesh.id = gl::BuildProgram(variant.c_str(), shaders::kMeshVertex, shaders::kMeshFragment, error);
        if (!mesh.id) return false;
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
    }
    sky.id = gl::BuildProgram(header, shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky.id) return false;
    if (!draw2d.Init(header, error)) return false;
    sky.invViewProj = loc(sky.id, "uInvViewProj");
    sky.top = loc(sky.id, "uTop");
    sky.horizon = loc(sky.id, "uHorizon");
    sky.ground = loc(sky.id, "uGround");
    sky.sunDir = loc(sky.id, "uSunDir");
    sky.sunColor = loc(sky.id, "uSunColor");

    // An array with no attributes, for the sky and the stretch: they draw three vertices without
    // reading any buffer.
    g.GenVertexArrays(1, &emptyVao);
    g.GenBuffers(1, &instanceVbo);
    g.GenVertexArrays(1, &dynVao);
    g.GenBuffers(1, &dynVbo);
    g.BindVertexArray(dynVao);
    g.BindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const GLsizei stride = sizeof(DynVertex);
    // Locations 0, 2 and 7 are position, uv and colour as in the mesh layout, except that the
    // colour comes per vertex here and per instance there.
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, position)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, uv)));
    g.EnableVertexAttribArray(7);
    g.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, color)));
    g.BindVertexArray(0);

    // Held so that CullStatic can tell by pointer which groups are boxes and may serve as
    // occluders.
    unitBox = Meshes::Box();
    // This group is not in the groups map, so Prune cannot drop it. Its key is written by hand:
    // unlit, blended and seen from both sides.
    shadowGroup.mesh = Meshes::Plane();
    shadowGroup.texture = Textures::ShadowBlob();
    shadowGroup.key = GroupKey{shadowGroup.mesh.get(), shadowGroup.texture.get(), 0,
                               uint8_t(kEmissive | kTransparent | kDoubleSided)};
    frameInstances.reserve(4096);
    dynVertices.reserve(4096);
    return true;
}

void Renderer::Impl::StretchScaledTarget(int w, int h) {
    auto& g = gl::f;
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g.Viewport(0, 0, w, h);
    // The 3D pass can leave any of these on. Depth testing or blending would then let old contents
    // show through the stretched picture.
    g.Disable(GL_DEPTH_TEST);
    g.Disable(GL_BLEND);
    g.Disable(GL_CULL_FACE);
    g.UseProgram(stretchProgram);
    // Another program is bound now. Without this, BindMaterial could take its variant for still
    // active and skip UseProgram.
    activeMesh = -1;
    g.ActiveTexture(GL_TEXTURE0);
    g.BindTexture(GL_TEXTURE_2D, scaledColor);
    g.Uniform1i(stretchTex, 0);
    g.BindVertexArray(emptyVao);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
    g.BindVertexArray(0);
}

void Renderer::Impl::Frame(float frameAlpha) {
    auto& g = gl::f;
    stats = Stats{};
    alpha = frameAlpha;
    if ((++frame & 255) == 0) Prune();
    const int w = Screen::width(), h = Screen::height();
    const RenderQuality& quality = RenderQuality::Current();
    const float scale = std::clamp(quality.renderScale, 0.25f, 1.f);
    // Rounds to the nearest pixel: 1366 wide at 0.75 is 1024.5, which becomes 1025. At scale 1 the
    // sizes come out equal and no target is used. The minimum of 1 avoids a zero-sized texture.
    const int sw = std::max(1, int(float(w) * scale + 0.5f)), sh = std::max(1, int(float(h) * scale + 0.5f));
    const bool scaled = (sw != w || sh != h) && !failedScaledTarget && BindScaledTarget(sw, sh);
    g.Viewport(0, 0, scaled ? sw : w, scaled ? sh : h);
    // glClear obeys the scissor and the write masks, so what an earlier draw left behind must be
    // reset before it.
    g.Disable(GL_SCISSOR_TEST);
    g.DepthMask(GL_TRUE);
    g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Camera* cam = Camera::main();
    const Color bg = cam ? cam->backgroundColor : Color(0.f, 0.f, 0.f, 1.f);
    g.ClearColor(bg.x, bg.y, bg.z, 1.f);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        view = cam->ViewMatrix();
        // A shorter draw distance pulls the far plane (and the fog with it)
        // in, so culling drops what would only be fog.
        const float reach = std::clamp(quality.drawDistance, 0.05f, 1.f);
        // With farClip 1000, fogEnd 600 and a reach of 0.5, the far plane goes to 500 and then to
        // 600 * 0.5 * 1.1 = 330. SetCommonUniforms ends the fog at 300, so the cut falls a tenth
        // behind it.
        float far = cam->farClip * reach;
        const RenderSettings& rs = RenderSettings::Current();
        if (reach < 1.f && rs.fog) far = std::min(far, rs.fogEnd * reach * 1.1f);
        // Keeps the far plane beyond the near one however short the reach, or the projection would
        // degenerate.
        proj = cam->Perspective(cam->nearClip, std::max(cam->nearClip * 2.f, far));
        viewProj = proj * view;
        eye = cam->transform().position();
        frustum.From(viewProj);
        // UpdateRenderers resets liveGroups and gathers the shadow casters, so it goes first.
        // CullStatic adds the visible cells and fills the occlusion buffer that BuildInstances
        // tests against. BuildInstances also copies the shadow group's list, so the shadows come
        // before it.
        UpdateRenderers();
        CullStatic();
        BuildShadows();
        BuildInstances();
        UploadInstances();
        g.Enable(GL_DEPTH_TEST);
        g.DepthFunc(GL_LEQUAL);
        g.CullFace(GL_BACK);
        SetCommonUniforms();
        DrawOpaque();
        DrawSky(*cam);
        BuildTransparent();
        // Among other things this sets activeMesh back to -1 and selects texture unit 0, so the
        // transparent pass assumes nothing about the program left bound by the sky.
        SetCommonUniforms();
        DrawTransparent();
        g.DepthMask(GL_TRUE);
        g.Disable(GL_BLEND);
        g.BindVertexArray(0);
    }
    // Stretched before the overlay, so the UI is drawn at the window's own resolution.
    if (scaled) StretchScaledTarget(w, h);
    draw2d.Begin(w, h);
    if (owner->drawOverlay) owner->onOverlay();
    stats.overlayDrawCalls = draw2d.End();
    stats.drawCalls += stats.overlayDrawCalls;
}

// Off screen nothing waits for a frame as a swap would: the driver queued
// frame after frame, in memory and out of sight of the clock. One frame is
// let run behind the game, as with a swap chain, and no more.
void Renderer::Impl::Pace() {
    auto& g = gl::f;
    GLsync done = g.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the new fence on its way; the next call waits on it and must not find it still queued
    // on this side.
    g.Flush();
    if (inFlight) {
        GLsync previous = static_cast<GLsync>(inFlight);
        constexpr GLuint64 kSecond = 1000000000ull;
        // Each wait lasts at most a second and is repeated on timeout, so a slow frame is waited
        // out. Any other result, a failed wait included, ends the loop.
        while (g.ClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond) == GL_TIMEOUT_EXPIRED) {
        }
        g.DeleteSync(previous);
    }
    inFlight = done;
}

// --- Renderer -----------------------------------------------------------------

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    // Impl's destructor deletes GL objects, so the context must be current here and may end only
    // after the reset.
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
    r->impl_->owner = r.get();
    // Set before Init so that a failed Init cleans up after itself: returning null destroys r,
    // whose destructor finds itself in current, clears it and ends the context.
    current = r.get();
    gl::BeginContext();
    if (!r->impl_->Init(error)) {
        Log::Error("renderer: {}", error ? *error : std::string("shader build failed"));
        return nullptr;
    }
    return r;
}

void Renderer::MeshRemoved(MeshRenderer& mr) {
    // Empty slots mean the renderer is in no static cell, so there is nothing to leave.
    if (!mr.slots().empty()) impl_->RemoveStatic(&mr);
}

Renderer* Renderer::Current() { return current; }

void Renderer::OnRender(float alpha) {
    const auto t0 = std::chrono::steady_clock::now();
    RenderFrame(alpha);
    if (autoPresent)
        impl_->window->SwapBuffers();
    else
        impl_->Pace();
    // Written last because Frame resets the stats as it starts. Code inside onOverlay therefore
    // reads 0 here.
    impl_->stats.frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Renderer::OnObjectDestroyed(GameObject&) {}

void Renderer::RenderFrame(float alpha) { impl_->Frame(alpha); }

void Renderer::SetPoseInterpolator(PoseInterpolator fn) { impl_->interpolator = std::move(fn); }
void Renderer::SetGroundQuery(GroundQuery fn) { impl_->ground = std::move(fn); }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }

void Renderer::LastFrameGroups(std::vector<DrawnGroup>& out) const {
    static_assert(sizeof(Instance) == 24 * sizeof(float));
    out.clear();
    // An empty group is skipped because its first may equal the size of frameInstances, which is
    // no valid index.
    for (const DrawGroup* g : impl_->liveGroups)
        if (g->count > 0)
            out.push_back(DrawnGroup{g->mesh.get(), g->key.subMesh, g->texture.get(), (g->key.flags & kTransparent) != 0,
                                     &impl_->frameInstances[g->first].model[0][0], g->count});
}
bool Renderer::isGles() const { return impl_->window->isGles(); }
Window& Renderer::window() const { return *impl_->window; }

}  // namespace platform
