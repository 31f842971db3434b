#pragma once
// Small builders for UI tests: canvases scaled from 1920 x 1080, rects
// anchored at a point, buttons that count their clicks, and pointers that
// take the player's way in: queued through Input, routed by the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform::test {

// The mouse moved to `screen` and its wheel turned; y > 0 is away from the user.
inline void QueueScroll(Vec2 screen, Vec2 notches) {
    Input::Get().QueuePointer(UISystem::kMousePointer, PointerPhase::Move, screen);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = notches.x;
    e.wheel.preciseY = notches.y;
    Input::Get().QueueEvent(e);
}

class UITest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Set(1920, 1080); }
    void TearDown() override { Screen::Set(1280, 720); }

    static GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = CreateUIObject(name);
        go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        auto* s = go->AddComponent<CanvasScaler>();
        s->SetReferenceResolution({1920.f, 1080.f});
        s->SetMatchWidthOrHeight(0.5f);
        return go;
    }
    // A rect whose pivot sits at `anchor` of the parent, moved by `pos`.
    static RectTransform* MakeRect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* go = CreateUIObject(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->AnchorAt(anchor, pos, size);
        return rt;
    }
    static Image* MakeImage(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
        return MakeRect(parent, name, {0.5f, 0.5f}, pos, size)->gameObject().AddComponent<Image>();
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
        Image* img = MakeImage(parent, name, pos, size);
        auto* b = img->gameObject().AddComponent<Button>();
        buttonClicks_.Add(b->onClick.Connect([clicks] { ++*clicks; }));
        return b;
    }
    // Screen point of a canvas-space offset from the centre of a 1920 x 1080 screen.
    static Vec2 At(Vec2 fromCentre) { return Vec2(960.f, 540.f) + fromCentre; }

    // A finger (or, for UISystem::kMousePointer, the mouse) going down,
    // moving or lifting; each is one frame.
    void PointerDown(int64_t id, Vec2 screen) { Pointer(id, PointerPhase::Down, screen); }
    void PointerMove(int64_t id, Vec2 screen) { Pointer(id, PointerPhase::Move, screen); }
    void PointerUp(int64_t id, Vec2 screen) { Pointer(id, PointerPhase::Up, screen); }
    // Down and up within one frame.
    void Tap(int64_t id, Vec2 screen) {
        Input::Get().QueuePointer(id, PointerPhase::Down, screen);
        Input::Get().QueuePointer(id, PointerPhase::Up, screen);
        world_.Step(1);
    }
    void Scroll(Vec2 screen, Vec2 notches) {
        QueueScroll(screen, notches);
        world_.Step(1);
    }
    // Runs `fn` from a behaviour's Update in the next frame, as game code would.
    void DuringFrame(std::function<void()> fn) {
        GameObject* go = GameObject::Create("DuringFrame");
        go->AddComponent<Once>()->fn = std::move(fn);
        world_.Step(1);
        GameObject::DestroyImmediate(go);
    }

    World world_;
    Connections buttonClicks_;

private:
    class Once : public Behaviour {
    public:
        std::function<void()> fn;
        void Update() override {
            if (fn) std::exchange(fn, nullptr)();
        }
    };
    void Pointer(int64_t id, PointerPhase phase, Vec2 screen) {
        Input::Get().QueuePointer(id, phase, screen);
        world_.Step(1);
    }
};

}  // namespace platform::test
