#pragma once
// What the local services' screens are made of: a canvas above the game, in
// units of a 1920 x 1080 screen, that survives scene loads, and the plain
// boxes, texts and buttons the service overlay and the purchase sheet build
// on it in code.
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

class Image;
class Label;
class OverlayButton;

namespace overlay {

inline const Color kWhite{1.f, 1.f, 1.f, 1.f};
inline const Color kInk{0.12f, 0.13f, 0.16f, 1.f};

// The canvas object, sorted at `sortingOrder`, with its one component T
// (which builds its widgets when it is created); kept across scene loads.
GameObject* MakeCanvas(const char* name, int sortingOrder);
template <class T>
T* Make(const char* name, int sortingOrder) {
    GameObject* go = MakeCanvas(name, sortingOrder);
    T* screen = go->AddComponent<T>();
    go->DontDestroyOnLoad();
    return screen;
}

// A rect of `size` at `pos` from the `anchor` point of its parent.
GameObject* Rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size);
// A rect that fills its parent, `inset` in from every edge.
GameObject* Fill(const char* name, GameObject* parent, float inset = 0.f);
Image* Paint(GameObject* go, const Color& c, bool blocksPointer = true);
// A centred label that fills its parent; takes no pointer.
Label* Text(GameObject* parent, const char* name, const char* text, float size, const Color& c, bool bold,
            float inset = 0.f);
// The same with its edges `offsetMin` and `offsetMax` from the parent's corners.
Label* Text(GameObject* parent, const char* name, const char* text, float size, const Color& c, bool bold,
            Vec2 offsetMin, Vec2 offsetMax);
OverlayButton* Press(GameObject* go, std::function<void()> fn);
// A dialog's choice: a box standing on `pos` from the middle of the
// dialog's bottom edge, with its caption in bold.
OverlayButton* Choice(GameObject* dialog, const char* name, const char* caption, Vec2 pos, Vec2 size,
                      const Color& fill, const Color& ink, std::function<void()> fn);

}  // namespace overlay
}  // namespace platform
