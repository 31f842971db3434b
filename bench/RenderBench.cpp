// 3,000 boxes drawn through the renderer (scene objects, batching, culling,
// state) against one bare instanced draw of the same boxes with the same
// shader, in the same off-screen context. The ratio is the renderer's overhead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/Window.h"

namespace {

using namespace platform;

constexpr int kColumns = 60, kRows = 50;  // 3,000 boxes

// One window, renderer and world of boxes that the benchmarks share. ok turns true only at the end
// of a complete construction, and each benchmark checks it before touching anything else.
struct Scene {
    Window window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    std::vector<MeshRenderer*> boxes;
    Camera* camera = nullptr;
    bool ok = false;

    Scene() {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.offscreen = true;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        std::string error;
        // The renderer is created only if the window opened. If either fails, the constructor
        // returns early with world still null, which the destructor allows for.
        if (!window.Open(o, &error) || !(renderer = Renderer::Create(window, &error))) {
            std::fprintf(stderr, "RenderBench: %s\n", error.c_str());
            return;
        }
        // Nothing is presented, so the timings cover drawing alone, as in the bare draw.
        renderer->autoPresent = false;
        world = std::make_unique<World>();
        world->AddSystem(renderer.get());
        GameObject* cam = GameObject::Create("Camera");
        cam->transform().SetPosition(Vec3(0.f, 140.f, 150.f));
        cam->transform().LookAt(Vec3(0.f, 0.f, -10.f));
        camera = cam->AddComponent<Camera>();
        camera->clearMode = Camera::ClearMode::SolidColor;  // both sides clear the same way
        camera->farClip = 2000.f;
        GameObject::Create("Sun")->AddComponent<Light>()->transform().SetRotation(
            LookRotation(glm::normalize(Vec3(0.5f, -0.75f, -0.45f))));
        const Color palette[6] = {{0.91f, 0.75f, 0.48f, 1}, {0.56f, 0.72f, 0.87f, 1}, {0.85f, 0.55f, 0.48f, 1},
                                  {0.79f, 0.76f, 0.71f, 1}, {0.62f, 0.79f, 0.64f, 1}, {0.89f, 0.66f, 0.34f, 1}};
        for (int z = 0; z < kRows; ++z)
            for (int x = 0; x < kColumns; ++x) {
                const int i = z * kColumns + x;
                GameObject* go = GameObject::Create("Box");
                // Heights run from 1 to 13 and repeat on every run. For i = 1: 7919 % 13 = 2, so h
                // = 3.
                const float h = 1.f + float((i * 7919) % 13);
                // The centre sits at half the height, so each box stands on y = 0. Centres are 4
                // apart and boxes 2.5 wide, which leaves gaps of 1.5.
                go->transform().SetPosition(Vec3(-118.f + 4.f * float(x), h * 0.5f, -100.f + 4.f * float(z)));
                go->transform().SetLocalScale(Vec3(2.5f, h, 2.5f));
                Material m;
                m.color = palette[i % 6];
                boxes.push_back(go->AddComponent<MeshRenderer>(Meshes::Box(), m));
            }
        ok = true;
    }
    ~Scene() {
        // The order matters. The renderer is detached while the world still exists, the world goes
        // next, and the renderer goes before the window closes because releasing GL objects needs
        // a live context.
        if (world) world->RemoveSystem(renderer.get());
        world.reset();
        renderer.reset();
        window.Close();
    }
};

// Built on the first call and destroyed after main returns. Box positions carry over from one
// benchmark to the next, so a benchmark that moves them must put them back.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

std::map<std::string, double> timings;

// Google Benchmark may call a function several times with growing iteration counts. Each call
// overwrites the entry, so the last and longest run is the one kept.
void Record(benchmark::State& state, const char* name, double seconds) {
    if (state.iterations() > 0) timings[name] = seconds / double(state.iterations());
}

void BM_RendererStaticBoxes(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("no off-screen GL context");
    // Done on each call and outside the timing, so boxes that another benchmark has just moved are
    // settled again before the clock starts.
    s.world->Step(Renderer::kStillFramesForStatic + 2);  // settle into static batches
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Calling the renderer directly, not through World::Frame, keeps the rest of the frame out
        // of the measurement.
        s.renderer->RenderFrame(1.f);
        // Waits until the GPU has finished. Without it the clock would mostly show how long the
        // commands took to queue.
        gl::f.Finish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The counters describe the last frame drawn, not a sum over the run.
    state.counters["drawCalls"] = s.renderer->stats().drawCalls;
    state.counters["instances"] = s.renderer->stats().instances;
    Record(state, "renderer", total);
}
// Real time is used because waiting for the GPU in Finish need not show up as CPU time.
BENCHMARK(BM_RendererStaticBoxes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Every box moves every frame: the per-frame path for traffic and debris.
void BM_RendererMovingBoxes(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("no off-screen GL context");
    float t = 0.f;
    for (auto _ : state) {
        t += 0.01f;
        for (MeshRenderer* b : s.boxes) {
            Transform& tr = b->transform();
            Vec3 p = tr.localPosition();
            // The height is worked out from the box's scale, not from its current y, so the offset
            // of up to 0.1 does not build up over frames. Adding p.x gives the columns different
            // phases.
            p.y = tr.localScale().y * 0.5f + 0.1f * std::sin(t + p.x);
            tr.SetLocalPosition(p);
        }
        s.renderer->RenderFrame(1.f);
        gl::f.Finish();
    }
    // Put them back still for whoever runs next.
    for (MeshRenderer* b : s.boxes) {
        Transform& tr = b->transform();
        tr.SetLocalPosition(Vec3(tr.localPosition().x, tr.localScale().y * 0.5f, tr.localPosition().z));
    }
}
BENCHMARK(BM_RendererMovingBoxes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The floor: the same boxes in one instance buffer, one draw call, the same
// shader and uniforms, no scene walk at all.
void BM_BareInstancedDraw(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("no off-screen GL context");
    auto& g = gl::f;
    std::string error;
    const GLuint prog = gl::BuildProgram(s.window.shaderHeader(), shaders::kMeshVertex, shaders::kMeshFragment, &error);
    if (!prog) return state.SkipWithError(error.c_str());
    // The memory layout is what the attribute loop below reads: four matrix columns of 16 bytes,
    // then the colour. A new or reordered field means changing that loop too.
    struct Instance {
        Mat4 model;
        Color color;
    };
    std::vector<Instance> instances;
    // Taken once before the timing, so the boxes must already be at rest in the same places as in
    // the renderer's run.
    for (MeshRenderer* b : s.boxes) instances.push_back({b->transform().localToWorld(), b->sharedMaterial().color});
    const Mesh& box = *Meshes::Box();
    GLuint vao = 0, vbo = 0, ibo = 0, inst = 0;
    g.GenVertexArrays(1, &vao);
    // Bound before the rest, because the vertex array records the attribute setup and the index
    // buffer binding that follow.
    g.BindVertexArray(vao);
    g.GenBuffers(1, &vbo);
    g.BindBuffer(GL_ARRAY_BUFFER, vbo);
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(box.vertices().size() * sizeof(Vertex)), box.vertices().data(),
                 GL_STATIC_DRAW);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    g.GenBuffers(1, &ibo);
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // Indices are 32-bit, hence 4 bytes each here and GL_UNSIGNED_INT in the draw call.
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(box.indices().size() * 4), box.indices().data(), GL_STATIC_DRAW);
    g.GenBuffers(1, &inst);
    g.BindBuffer(GL_ARRAY_BUFFER, inst);
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STATIC_DRAW);
    // A mat4 attribute takes four locations, so columns go to 3 to 6 and the colour to 7. For c =
    // 4 the offset is 4 * 16 = 64, the first byte after the matrix.
    for (int c = 0; c < 5; ++c) {
        g.EnableVertexAttribArray(GLuint(3 + c));
        g.VertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(size_t(c) * sizeof(Vec4)));
        // Divisor 1 moves to the next entry once per instance. With the default 0 it would advance
        // per vertex.
        g.VertexAttribDivisor(GLuint(3 + c), 1);
    }
    // No array is enabled at location 8, so every vertex gets this constant value.
    g.VertexAttrib4f(8, 0.f, 0.f, 1.f, 1.f);  // texture offset and scale
    const Mat4 vp = s.camera->ViewProjection();
    const Vec3 eye = s.camera->transform().position();
    const RenderSettings& rs = RenderSettings::Current();
    const Vec3 sun = Light::sun()->direction();
    // A name the linked program does not use gives -1, and GL silently ignores uniforms set at -1.
    const auto loc = [&](const char* n) { return g.GetUniformLocation(prog, n); };
    // Must come before the uniform calls, which write to the program in use.
    g.UseProgram(prog);
    g.UniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, &vp[0][0]);
    g.Uniform1i(loc("uTex"), 0);
    g.Uniform3f(loc("uCameraPos"), eye.x, eye.y, eye.z);
    g.Uniform3f(loc("uSunDir"), sun.x, sun.y, sun.z);
    g.Uniform3f(loc("uSunColor"), 0.8f, 0.78f, 0.72f);
    g.Uniform3f(loc("uAmbientSky"), rs.ambient.x, rs.ambient.y, rs.ambient.z);
    g.Uniform3f(loc("uAmbientGround"), rs.ambient.x * 0.6f, rs.ambient.y * 0.6f, rs.ambient.z * 0.6f);
    g.Uniform3f(loc("uFogColor"), rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
    g.Uniform3f(loc("uFog"), rs.fogStart, rs.fogEnd, 1.f);
    g.Uniform1f(loc("uEmissive"), 0.f);
    g.ActiveTexture(GL_TEXTURE0);
    g.BindTexture(GL_TEXTURE_2D, Textures::White()->glId());
    // The renderer has drawn in this context before, so the state this draw depends on is set
    // outright and not assumed.
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_TRUE);
    g.Enable(GL_CULL_FACE);
    g.Disable(GL_BLEND);
    g.Viewport(0, 0, Screen::width(), Screen::height());
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Clearing is inside the timing because the renderer's frame also clears.
        g.ClearColor(0.2f, 0.25f, 0.3f, 1.f);
        g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g.DrawElementsInstanced(GL_TRIANGLES, GLsizei(box.indices().size()), GL_UNSIGNED_INT, nullptr,
                                GLsizei(instances.size()));
        g.Finish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, "bare", total);
    g.BindVertexArray(0);
    g.DeleteVertexArrays(1, &vao);
    GLuint buffers[3] = {vbo, ibo, inst};
    g.DeleteBuffers(3, buffers);
    g.DeleteProgram(prog);
}
BENCHMARK(BM_BareInstancedDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Both entries are needed for the ratio, and a filter or a failed context can leave one out.
    // count is used because operator[] would add a zero entry.
    if (timings.count("renderer") && timings.count("bare"))
        std::printf("renderer / bare instanced draw (3000 boxes): %.3f ms / %.3f ms = %.2f\n",
                    timings["renderer"] * 1e3, timings["bare"] * 1e3, timings["renderer"] / timings["bare"]);
    benchmark::Shutdown();
    return 0;
}
