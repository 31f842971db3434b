/*
 * Runs small worlds frame by frame and checks when behaviours and systems get their hooks called.
 * Probes append "name.hook" lines to a Journal, and the tests compare those lines with a fixed
 * list or with the order written in the frame document; other tests count calls or watch Refs go
 * empty. The journal is declared before the world so that probes can still write while the world
 * shuts down. The last tests cover which hooks stay scheduled and how frame time turns into fixed
 * steps.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Probe.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Probe;

namespace {

// Records the system hooks so the journal shows the whole frame.
class SystemProbe : public System {
public:
    explicit SystemProbe(Journal& j) : j_(j) {}
    void OnInput() override { j_.Add("system", "OnInput"); }
    void OnFixedStep(float) override { j_.Add("system", "OnFixedStep"); }
    void OnAfterFixedStep() override { j_.Add("system", "OnAfterFixedStep"); }
    void OnAfterUpdate() override { j_.Add("system", "OnAfterUpdate"); }
    void OnRender(float) override { j_.Add("system", "OnRender"); }
    void OnEndOfFrame() override { j_.Add("system", "OnEndOfFrame"); }

private:
    Journal& j_;
};

// Adds a coroutine to the probe, so that the point in the frame where routines resume is journaled
// along with the hooks.
class RoutineProbe : public Probe {
public:
    using Probe::Probe;
    // The constructors are inherited and do not set this, so the test assigns it right after
    // AddComponent, before any frame runs the routine.
    Journal* journal = nullptr;
    void OnStart() override {
        Probe::OnStart();
        StartRoutine(Loop());
    }
    // Waits before its first entry, so starting the routine writes nothing; a line appears each
    // time it is resumed. The loop has no exit of its own and stops when the object's destruction
    // ends it.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            journal->Add("probe", "Routine");
        }
    }
};

// The frame order as docs/frame-order.md writes it, between its two markers.
std::vector<std::string> DocumentedOrder() {
    // The same marker opens and closes the block, so each sighting flips the flag. Inside, only
    // lines indented by four spaces count, and the indent is cut off: "    system.OnInput" becomes
    // "system.OnInput". A file that cannot be opened gives an empty list, which the test reports
    // separately.
    std::ifstream in(TARMAQ_FRAME_ORDER_DOC);
    std::vector<std::string> out;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.find("<!-- probe-order -->") != std::string::npos) {
            inside = !inside;
            continue;
        }
        if (inside && line.rfind("    ", 0) == 0) out.push_back(line.substr(4));
    }
    return out;
}

}  // namespace

TEST(FrameOrder, MatchesTheDocument) {
    Journal j;  // outlives the world: probes write to it while it shuts down
    World world;
    SystemProbe sys(j);
    world.AddSystem(&sys);
    GameObject* go = GameObject::Create("probe");
    auto* p = go->AddComponent<RoutineProbe>(j, "probe");
    p->journal = &j;
    // The frame delta equals one fixed step, so each frame has exactly one.
    world.Frame(Time::fixedDeltaTime());
    world.Frame(Time::fixedDeltaTime());
    // Destroyed between frames, so the third frame journals the teardown at its place in the
    // order.
    GameObject::Destroy(go);
    world.Frame(Time::fixedDeltaTime());
    // The system is declared after the world and is destroyed before it, so it is taken out first;
    // otherwise the world would still hold a pointer to a dead object.
    world.RemoveSystem(&sys);

    const std::vector<std::string> expected = DocumentedOrder();
    ASSERT_FALSE(expected.empty()) << "docs/frame-order.md lost its probe block";
    EXPECT_EQ(j.lines, expected);
}

namespace {
class OrderedProbe : public System {
public:
    OrderedProbe(Journal& j, std::string name, int order) : System(order), j_(j), name_(std::move(name)) {}
    void OnInput() override { j_.Add(name_, "OnInput"); }
    void OnEndOfFrame() override { j_.Add(name_, "OnEndOfFrame"); }

private:
    Journal& j_;
    std::string name_;
};
}  // namespace

TEST(FrameOrder, SystemsRunLowestOrderFirstThenInTheOrderTheyCame) {
    Journal j;
    World world;
    // Added as late (0), input (-20), later (0), ui (-30), the systems must run as ui, input,
    // late, later. The two zeros show that a tie keeps the order of adding.
    OrderedProbe late(j, "late", 0), input(j, "input", -20), later(j, "later", 0), ui(j, "ui", -30);
    System* const all[] = {&late, &input, &later, &ui};
    for (System* s : all) world.AddSystem(s);
    world.Frame(Time::fixedDeltaTime());
    // The end-of-frame hooks run in the same direction as the input hooks, not in reverse.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"ui.OnInput", "input.OnInput", "late.OnInput", "later.OnInput",
                                                 "ui.OnEndOfFrame", "input.OnEndOfFrame", "late.OnEndOfFrame",
                                                 "later.OnEndOfFrame"}));
    for (System* s : all) world.RemoveSystem(s);
}

TEST(Lifecycle, ParentsFirstOnEnableAndDisable) {
    Journal j;  // outlives the world: probes write to it while it shuts down
    World world;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    parent->AddComponent<Probe>(j, "parent");
    child->AddComponent<Probe>(j, "child");
    // Drops the lines from creation, so only the two toggles are compared.
    j.lines.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "parent.OnEnable",
                                                 "child.OnEnable"}));
    // A child that is inactive itself stays quiet when the parent toggles.
    child->SetActive(false);
    // Switching the child off journals its own OnDisable, which is not part of this check.
    j.lines.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"parent.OnDisable", "parent.OnEnable"}));
}

TEST(Lifecycle, DisabledBehaviourIsCreatedButNotStarted) {
    Journal j;  // outlives the world: probes write to it while it shuts down
    World world;
    GameObject* go = GameObject::Create("go");
    // Switched off before the probe is added, so the probe has not been enabled at any point when
    // the frames run.
    go->SetActive(false);
    go->AddComponent<Probe>(j, "p");
    world.Step(2);
    // The whole journal is compared: two frames went by without OnEnable, OnStart or an update.
    EXPECT_EQ(j.lines, std::vector<std::string>{"p.OnCreate"});
    go->SetActive(true);
    world.Step(1);
    EXPECT_TRUE(j.Has("p.OnStart"));
    EXPECT_TRUE(j.Has("p.Update"));
}

namespace {
// Destroys and deactivates others from inside Update.
class Killer : public Behaviour {
public:
    std::vector<GameObject*> victims;
    bool immediate = false;
    void Update() override {
        for (GameObject* v : victims) {
            if (immediate)
                GameObject::DestroyImmediate(v);
            else
                GameObject::Destroy(v);
        }
        // The list holds raw pointers, and their objects are gone by the next frame, so it must be
        // emptied before Update runs again.
        victims.clear();
    }
};
class Counter : public Behaviour {
public:
    // Points at a local of the test, which every counter in the world shares and which must
    // outlive the updates.
    int* updates;
    explicit Counter(int* u) : updates(u) {}
    void Update() override { ++*updates; }
};
}  // namespace

TEST(Lifecycle, DestroyDuringIteration) {
    for (bool immediate : {false, true}) {
        World world;
        int updates = 0;
        // Created before the victims, so its Update comes ahead of theirs and an immediate destroy
        // hits objects still waiting for their turn in the same pass.
        auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
        killer->immediate = immediate;
        std::vector<Ref<GameObject>> refs;
        for (int i = 0; i < 20; ++i) {
            GameObject* go = GameObject::Create("v" + std::to_string(i));
            go->AddComponent<Counter>(&updates);
            refs.emplace_back(go);
            // Even numbers are picked, 10 of 20, so the dead and the living alternate in the list
            // being walked and a skipped or repeated neighbour would change the count.
            if (i % 2 == 0) killer->victims.push_back(go);
        }
        world.Step(1);
        // Deferred destroys still update this frame; immediate ones never do.
        EXPECT_EQ(updates, immediate ? 10 : 20) << "immediate=" << immediate;
        int alive = 0;
        for (auto& r : refs) alive += r ? 1 : 0;
        EXPECT_EQ(alive, 10);
        // Counting starts again, so the next frame shows the 10 survivors alone, whichever way the
        // others were destroyed.
        updates = 0;
        world.Step(1);
        EXPECT_EQ(updates, 10);
    }
}

TEST(Lifecycle, DestroyCallsDisableThenDestroyOnWholeSubtree) {
    Journal j;  // outlives the world: probes write to it while it shuts down
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid", &root->transform());
    root->AddComponent<Probe>(j, "root");
    kid->AddComponent<Probe>(j, "kid");
    world.Step(1);
    j.lines.clear();
    GameObject::Destroy(root);
    EXPECT_TRUE(j.lines.empty()) << "destroy is deferred";
    world.Step(1);
    EXPECT_TRUE(j.Has("root.OnDisable"));
    EXPECT_TRUE(j.Has("kid.OnDestroy"));
    // Gives the position of the first matching line; a name that is absent gives the journal's
    // length and so sorts after everything.
    auto at = [&](const std::string& s) { return std::find(j.lines.begin(), j.lines.end(), s) - j.lines.begin(); };
    EXPECT_LT(at("root.OnDisable"), at("root.OnDestroy"));
    EXPECT_LT(at("kid.OnDisable"), at("kid.OnDestroy"));
    EXPECT_EQ(world.ActiveScene().objectCount(), 0u);
}

TEST(Lifecycle, PersistentObjectsSurviveSceneUnload) {
    World world;
    GameObject* keep = GameObject::Create("manager");
    GameObject* child = GameObject::Create("child", &keep->transform());
    // Called on the parent only; the child has to survive the unload through it.
    keep->DontDestroyOnLoad();
    GameObject* gone = GameObject::Create("scenery");
    // Refs can be asked after the unload, when the raw pointer to the scenery no longer points to
    // a live object.
    Ref<GameObject> keepRef(keep), childRef(child), goneRef(gone);
    world.UnloadScenes("Next");
    EXPECT_TRUE(keepRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(world.ActiveScene().name(), "Next");
    EXPECT_EQ(GameObject::Find("manager"), keep);
}

TEST(Lifecycle, UnusedHooksAreNotScheduled) {
    World world;
    // Overrides one hook only. The other two are left to the base class, and the world drops them
    // once it has called them, so the counts are read after frames have run.
    struct OnlyUpdate : Behaviour {
        void Update() override {}
    };
    GameObject::Create("a")->AddComponent<OnlyUpdate>();
    world.Step(2);
    EXPECT_EQ(world.scheduledCount(1), 1u);  // Update
    EXPECT_EQ(world.scheduledCount(0), 0u);  // FixedUpdate dropped after its first empty call
    EXPECT_EQ(world.scheduledCount(2), 0u);  // LateUpdate too
}

TEST(Time, FixedStepsCatchUpWithACap) {
    World world;
    int fixed = 0;
    struct F : Behaviour {
        int* n;
        explicit F(int* c) : n(c) {}
        void FixedUpdate() override { ++*n; }
    };
    GameObject::Create("f")->AddComponent<F>(&fixed);
    world.Frame(0.f);  // starts it
    // Clears whatever the starting frame counted, so that the next figure belongs to one frame.
    fixed = 0;
    world.Frame(0.1f);  // 5 steps of 0.02
    EXPECT_EQ(fixed, 5);
    fixed = 0;
    world.maxFixedStepsPerFrame = 3;
    world.Frame(0.3f);  // 15 wanted, 3 allowed, backlog dropped
    EXPECT_EQ(fixed, 3);
    fixed = 0;
    world.Frame(0.02f);
    // Had the 12 refused steps been kept, this frame would have reached the cap of 3 again.
    EXPECT_EQ(fixed, 1);
    fixed = 0;
    // With time stopped, the scaled delta is zero and no fixed step falls due, while the unscaled
    // delta still reports the real 0.1.
    Time::SetTimeScale(0.f);
    world.Frame(0.1f);
    EXPECT_EQ(fixed, 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    world.Frame(5.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime()) << "frame delta is clamped";
}
