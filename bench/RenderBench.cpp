// The renderer against bare instanced draws of the same instances with the
// same shader, in the same off-screen context (Mesa here). The two sides run
// interleaved, frame by frame, each finished before its clock stops:
// - 3,000 still boxes, and the same boxes all moving;
// - the shipped city at 1280x720 with 40, 100 and 160 traffic cars: the
//   whole game frame (traffic, physics, interpolated poses, occlusion,
//   shadows, sky, the HUD) against a bare draw of the very instances that
//   frame drew.
// The ratios are what the renderer, and the game round it, cost over the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchDataDir.h"
#include "OffscreenGl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shaders.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficSpawner.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The floor: the given instances in one buffer, one instanced draw per
// group with the renderer's own shader and lighting, nothing else.
class BareDraw {
public:
    // Compiles the renderer's mesh shader with both variant flags off, so it needs the window's GL
    // context current. On failure it returns false with the reason in `error`. `prog_` and `vbo_`
    // then stay zero, and the destructor skips them.
    bool Init(const Window& window) {
        const std::string header = std::string(window.shaderHeader()) + shaders::MeshVariant(false, false);
        prog_ = gl::BuildProgram(header.c_str(), shaders::kMeshVertex, shaders::kMeshFragment, &error);
        if (!prog_) return false;
        gl::f.GenBuffers(1, &vbo_);
        return true;
    }
    ~BareDraw() {
        if (prog_) gl::f.DeleteProgram(prog_);
        if (vbo_) gl::f.DeleteBuffers(1, &vbo_);
    }
    // Draws the opaque groups from `camera`, finished.
    void Draw(const std::vector<Renderer::DrawnGroup>& groups, const Camera& camera) {
        auto& g = gl::f;
        // One instance is 24 floats, 96 bytes, laid out as six vec4s. The data behind
        // `dg.instances` must have this layout, because it is uploaded as raw bytes.
        constexpr size_t kStride = 24 * sizeof(float);
        size_t total = 0;
        for (const auto& dg : groups) total += dg.transparent ? 0 : dg.count;
        g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Grows to twice the need, so a slightly larger frame does not change the buffer's size
        // again. 3,000 instances need 288,000 bytes, which makes the capacity 576,000.
        if (total * kStride > capacity_) capacity_ = total * kStride * 2;
        // Passing null gives the buffer fresh storage on every draw, so nothing from the last
        // frame survives and each opaque group has to be uploaded again below.
        g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
        size_t at = 0;
        for (const auto& dg : groups) {
            if (dg.transparent) continue;
            // `at` counts instances, not bytes. Opaque groups are packed end to end in list order,
            // and the draw loop relies on that to find them again.
            g.BufferSubData(GL_ARRAY_BUFFER, GLintptr(at * kStride), GLsizeiptr(dg.count * kStride), dg.instances);
            at += dg.count;
        }
        g.Viewport(0, 0, Screen::width(), Screen::height());
        g.ClearColor(0.2f, 0.25f, 0.3f, 1.f);
        // glClear leaves the depth buffer alone while depth writes are masked, so the mask has to
        // be on before the clear, whatever the previous pass left set.
        g.DepthMask(GL_TRUE);
        g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g.Enable(GL_DEPTH_TEST);
        g.DepthFunc(GL_LEQUAL);
        g.Enable(GL_CULL_FACE);
        g.Disable(GL_BLEND);
        SetUniforms(camera);
        // The second walk must skip the same groups in the same order as the upload, or `at` would
        // point at another group's instances.
        at = 0;
        for (const auto& dg : groups) {
            if (dg.transparent) continue;
            g.BindVertexArray(dg.mesh->gpu().vao);
            g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
            // The instance attributes take locations 3 to 8. With no base instance in the draw
            // call, the group's start goes into the pointers: for a group starting at instance
            // 100, column 2 is at 100 * 96 + 32 = 9,632 bytes. Only the pointers are set here, so
            // the mesh's vertex array must already have these attributes enabled and advancing per
            // instance. The new pointers stay in that vertex array after the draw.
            for (int c = 0; c < 6; ++c)
                g.VertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, GLsizei(kStride),
                                      reinterpret_cast<void*>(at * kStride + size_t(c) * 4 * sizeof(float)));
            // An index past the end falls back to the last sub-mesh: 5 on a mesh with two gives 1.
            const Mesh::SubMesh& sm = dg.mesh->subMeshes()[std::min<size_t>(dg.subMesh, dg.mesh->subMeshes().size() - 1)];
            // `firstIndex` counts indices, while GL wants a byte offset: index 36 becomes 144.
            g.DrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(size_t(sm.firstIndex) * sizeof(uint32_t)), GLsizei(dg.count));
            at += dg.count;
        }
        // Unbound so that later buffer binds or attribute calls cannot alter the last mesh's
        // vertex array.
        g.BindVertexArray(0);
        // Waits until the GL work is done, so a clock read after Draw returns covers the drawing
        // and not just the queuing of commands.
        g.Finish();
    }
    std::string error;

private:
    // Uniforms go to the program in use, so UseProgram comes before them. Locations are looked up
    // by name on each call, and a name the linker dropped gives -1, which GL ignores. With no sun
    // in the scene, the light is white and shines straight down.
    void SetUniforms(const Camera& camera) {
        auto& g = gl::f;
        const auto loc = [this, &g](const char* n) { return g.GetUniformLocation(prog_, n); };
        const Mat4 vp = camera.ViewProjection();
        const Vec3 eye = camera.transform().position();
        const RenderSettings& rs = RenderSettings::Current();
        const Light* sun = Light::sun();
        const Vec3 dir = sun ? sun->direction() : Vec3(0.f, -1.f, 0.f);
        const Vec3 col = sun ? Vec3(sun->color) * sun->intensity : Vec3(1.f);
        g.UseProgram(prog_);
        g.UniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, &vp[0][0]);
        g.Uniform3f(loc("uCameraPos"), eye.x, eye.y, eye.z);
        g.Uniform3f(loc("uSunDir"), dir.x, dir.y, dir.z);
        g.Uniform3f(loc("uSunColor"), col.x, col.y, col.z);
        g.Uniform3f(loc("uAmbientSky"), rs.ambient.x, rs.ambient.y, rs.ambient.z);
        g.Uniform3f(loc("uAmbientGround"), rs.ambient.x * 0.6f, rs.ambient.y * 0.6f, rs.ambient.z * 0.6f);
        g.Uniform3f(loc("uFogColor"), rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
        // The third component is the fog switch, 1 for on and 0 for off; the first two are its
        // start and end distances.
        g.Uniform3f(loc("uFog"), rs.fogStart, rs.fogEnd, rs.fog ? 1.f : 0.f);
        g.Uniform1f(loc("uEmissive"), 0.f);
    }
    GLuint prog_ = 0, vbo_ = 0;
    // In bytes; it never shrinks.
    size_t capacity_ = 0;
};

// Per run, each side's average frame, for the summary.
struct Pair {
    // Seconds a frame, turned into milliseconds only when reported.
    double ours = 0, bare = 0;
    // Draw calls and instances are those of the renderer's last frame, not averages. `cars` stays
    // 0 for the box runs, and the summary then leaves that part out.
    int drawCalls = 0, instances = 0, cars = 0;
};
// Keyed by run name and so printed in string order: "100 traffic cars" comes before "40 traffic
// cars".
std::map<std::string, Pair> results;

// `ours` and `bare` are seconds summed over all iterations, and are divided here. A second run
// under the same name overwrites the first.
void Report(benchmark::State& state, const std::string& name, double ours, double bare) {
    const double n = double(state.iterations());
    if (n <= 0) return;
    Pair& p = results[name];
    p.ours = ours / n;
    p.bare = bare / n;
    p.drawCalls = OffscreenGl::Get().renderer->stats().drawCalls;
    p.instances = OffscreenGl::Get().renderer->stats().instances;
    state.counters["ours_ms"] = p.ours * 1e3;
    state.counters["bare_ms"] = p.bare * 1e3;
    state.counters["ratio"] = p.ours / p.bare;
    state.counters["draw_calls"] = p.drawCalls;
    state.counters["instances"] = p.instances;
}

// 3,000 boxes in a grid, seen from above, in a world of their own.
constexpr int kColumns = 60, kRows = 50;

// Sets `camera` to the new camera and returns the boxes' renderers, through which BM_Boxes moves
// them.
std::vector<MeshRenderer*> BuildBoxes(Camera*& camera) {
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
    std::vector<MeshRenderer*> boxes;
    for (int z = 0; z < kRows; ++z)
        for (int x = 0; x < kColumns; ++x) {
            const int i = z * kColumns + x;
            GameObject* go = GameObject::Create("Box");
            // Heights run from 1 to 13 and are the same in every run: box 1 gives 7919 % 13 = 2,
            // so h = 3.
            const float h = 1.f + float((i * 7919) % 13);
            // Centres are 4 apart, from -118 to 118 along x and from -100 to 96 along z.
            go->transform().SetPosition(Vec3(-118.f + 4.f * float(x), h * 0.5f, -100.f + 4.f * float(z)));
            go->transform().SetLocalScale(Vec3(2.5f, h, 2.5f));
            Material m;
            m.color = palette[i % 6];
            boxes.push_back(go->AddComponent<MeshRenderer>(Meshes::Box(), m));
        }
    return boxes;
}

// Still boxes sit in static cells; moving ones are culled one by one and
// streamed every frame, the path of traffic and debris.
void BM_Boxes(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    OffscreenGl& gl = OffscreenGl::Get();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    BareDraw bare;
    if (!bare.Init(gl.window)) return state.SkipWithError(bare.error.c_str());
    {
        World world;
        world.AddSystem(gl.renderer.get());
        Camera* camera = nullptr;
        const std::vector<MeshRenderer*> boxes = BuildBoxes(camera);
        // Runs past the still-frame threshold, so the boxes have settled into static cells before
        // timing starts.
        world.Step(Renderer::kStillFramesForStatic + 2);
        std::vector<Renderer::DrawnGroup> groups;
        gl.renderer->LastFrameGroups(groups);
        // An untimed first draw, which keeps the bare side's first-use costs out of the figures.
        bare.Draw(groups, *camera);
        double ours = 0, floor = 0;
        float t = 0.f;
        for (auto _ : state) {
            // The boxes are moved before the clock starts, so only drawing them is charged. Each
            // bobs 0.1 about half its height, shifted by its x: a box 3 high has its centre
            // between 1.4 and 1.6.
            if (moving) {
                t += 0.01f;
                for (MeshRenderer* b : boxes) {
                    Transform& tr = b->transform();
                    Vec3 p = tr.localPosition();
                    p.y = tr.localScale().y * 0.5f + 0.1f * std::sin(t + p.x);
                    tr.SetLocalPosition(p);
                }
            }
            const auto t0 = Clock::now();
            // Calls the renderer alone rather than a whole world frame, unlike BM_CityFrame.
            gl.renderer->RenderFrame(1.f);
            gl::f.Finish();
            const auto t1 = Clock::now();
            // The groups are read after each frame, so the bare side draws what the renderer just
            // drew. The bare clock runs from t1 and includes this call.
            gl.renderer->LastFrameGroups(groups);
            bare.Draw(groups, *camera);
            floor += Seconds(t1, Clock::now());
            ours += Seconds(t0, t1);
        }
        Report(state, moving ? "3000 moving boxes" : "3000 still boxes", ours, floor);
        // The renderer is shared with later runs and outlives this world, so it is taken out
        // before the world is destroyed.
        world.RemoveSystem(gl.renderer.get());
    }
}
// The fixed iteration count stops the library from calling the function repeatedly to find one,
// which would repeat the setup.
BENCHMARK(BM_Boxes)->ArgName("moving")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts any active lane follower in the scene, whichever spawner it came from, so the result can
// differ from the number of civilian cars asked for.
int TrafficOnLanes(World& world) {
    int n = 0;
    for (const auto& go : world.ActiveScene().objects())
        if (auto* f = go->GetComponent<LaneFollower>(); f && go->activeInHierarchy() && f->onLane()) ++n;
    return n;
}

// The game's frame with `range(0)` civilian cars round the parked player's
// car (and the six police cars), as the app wires it: poses interpolated
// from physics, shadows on what a ray finds below.
void BM_CityFrame(benchmark::State& state) {
    const int cars = int(state.range(0));
    OffscreenGl& gl = OffscreenGl::Get();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    BareDraw bare;
    if (!bare.Init(gl.window)) return state.SkipWithError(bare.error.c_str());
    const BenchDataDir data;
    if (!data) return state.SkipWithError("no temporary folder");
    // A fixed seed before each load gives the runs the same random sequence to start from.
    Random::Seed(3);
    {
        // `drawn` is declared after the world it refers to and so is destroyed first; `data` sits
        // outside the block and outlives both.
        World world;
        const DrawnWorld drawn(world, *gl.renderer);
        if (!DrawnWorld::LoadCity()) return state.SkipWithError("GameScene did not load");
        GameObject* spawner = GameObject::Find("CivilianSpawner");
        auto* civilians = spawner ? spawner->GetComponent<TrafficSpawner>() : nullptr;
        if (!civilians) return state.SkipWithError("no CivilianSpawner");
        civilians->density = cars;
        // Stops as soon as the spawner has its cars, or after 1,800 frames, 30 seconds of game
        // time, even if it is still short.
        for (int i = 0; i < 1800 && civilians->carCount() < cars; ++i) world.Frame(1.f / 60.f);
        world.Step(300);  // everyone on their way, every buffer at its size
        Camera* camera = Camera::main();
        std::vector<Renderer::DrawnGroup> groups;
        for (int i = 0; i < 60; ++i) {  // both sides' shader variants compiled by the driver
            world.Frame(1.f / 60.f);
            gl.renderer->LastFrameGroups(groups);
            bare.Draw(groups, *camera);
        }
        double ours = 0, floor = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            world.Frame(1.f / 60.f);
            gl::f.Finish();
            const auto t1 = Clock::now();
            gl.renderer->LastFrameGroups(groups);
            bare.Draw(groups, *camera);
            floor += Seconds(t1, Clock::now());
            ours += Seconds(t0, t1);
        }
        const std::string name = std::to_string(cars) + " traffic cars";
        Report(state, name, ours, floor);
        // Counted after the timed loop, so the walk over the scene costs neither side anything.
        results[name].cars = TrafficOnLanes(world);
        state.counters["on_lanes"] = results[name].cars;
    }
}
BENCHMARK(BM_CityFrame)->ArgName("cars")->Arg(40)->Arg(100)->Arg(160)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The variable is only read for the heading; "all" is printed when it is unset.
    std::printf("\nRenderBench, 1280x720, %s threads for Mesa:\n", std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "all");
    for (const auto& [name, p] : results)
        std::printf("  %-18s ours %6.2f ms, bare %6.2f ms, ratio %.2f; %d draw calls, %d instances%s\n", name.c_str(),
                    p.ours * 1e3, p.bare * 1e3, p.ours / p.bare, p.drawCalls, p.instances,
                    p.cars ? (", " + std::to_string(p.cars) + " cars on the lanes").c_str() : "");
    // These names must match the ones BM_CityFrame builds. A benchmark filter can leave either run
    // out, and the line is then skipped. Frames of 6 ms and 4 ms would print 1.50.
    const auto low = results.find("40 traffic cars"), high = results.find("160 traffic cars");
    if (low != results.end() && high != results.end())
        std::printf("  city frame, 160 cars / 40 cars: %.2f\n", high->second.ours / low->second.ours);
    benchmark::Shutdown();
    return 0;
}
