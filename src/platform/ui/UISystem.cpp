/*
 * Routes pointers to widgets, and lays out and draws the canvas trees. Pointer calls raycast the
 * layers from the front, look up the hierarchy for a handler and keep press, drag and hover state
 * for each tracked pointer. Drawing walks the same sorted layers from the back, using the same
 * placement, group and mask steps, so widgets are hit where they are drawn. It runs from the
 * renderer's overlay signal and settles the layout first. Presses, moves, releases, cancels and
 * scrolls are dropped outside a frame.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {
// The upright box around the four transformed corners. A rotated rect gets a box larger than
// itself: a 100 by 100 square turned 45 degrees gives about 141 by 141, and masks clip to that.
UIRect ScreenBox(const UIRect& r, const Mat3& m) {
    const Vec2 c[4] = {ApplyPoint(m, r.min()), ApplyPoint(m, {r.x + r.width, r.y}), ApplyPoint(m, r.max()),
                       ApplyPoint(m, {r.x, r.y + r.height})};
    Vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) lo = glm::min(lo, c[i]), hi = glm::max(hi, c[i]);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void PlaceNode(const RectTransform& rt, const RectTransform::Parts& parts, const UIRect& pr, const Mat3& pm,
               bool layerRoot, UIRect& r, Mat3& m) {
    // A root canvas at the top of a layer is placed from the screen and ignores the parent rect
    // and matrix; other nodes are placed relative to them.
    if (layerRoot && parts.canvas && parts.canvas->isRootCanvas())
        parts.canvas->ScreenPlacement(r, m);
    else
        rt.Place(pr, pm, r, m);
}

// A nested canvas that draws on its own, or is switched off, is not part of
// its parent's pass.
bool SkipNested(const RectTransform::Parts& parts, bool layerRoot) {
    // layerRoot exempts the node a layer starts from. A nested canvas with its own sorting is
    // passed over in its parent's walk but must not be when its own layer begins.
    return !layerRoot && parts.canvas && (!parts.canvas->enabled() || parts.canvas->overrideSorting());
}
}  // namespace

UISystem& UISystem::Get() { return World::Current().Service<UISystem>(); }

UISystem::UISystem() : System(kOrder) {
    canvases_.reserve(64);
    layers_.reserve(64);
}

bool UISystem::CanRoute(const char* what) {
    if (World::Current().inFrame()) return true;
    Log::Error("UI pointer {} outside a frame: dropped (queue it through Input)", what);
    return false;
}

void UISystem::Register(Canvas* c) {
    // A second registration is ignored; two entries would make the canvas two layers and draw it
    // twice.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::Unregister(Canvas* c) { std::erase(canvases_, c); }

void UISystem::SortLayers() {
    layers_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isLayer()) layers_.push_back({c, c->sortingOrder(), c->enableSerial()});
    std::sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
        // Lowest order first, ties by enableSerial. Layers with (order, serial) of (0, 7), (0, 3)
        // and (-1, 9) come out as -1, then serial 3, then 7; the last is drawn on top and hit
        // first.
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
}

void UISystem::LayerStart(Canvas& c, UIRect& pr, Mat3& pm, CanvasGroup::State& groups) const {
    groups = CanvasGroup::State{};
    pr = UIRect{};
    pm = Mat3(1.f);
    // A nested layer does not reach its canvas by walking down from the parents, so their
    // placement and group state are fetched here. Without this a group's fade above the canvas
    // would not apply to it.
    if (const RectTransform* p = c.rectTransform().parentRect()) {
        p->Resolve(pr, pm);
        groups = CanvasGroup::Resolve(p->gameObject());
    }
}

// ---- pointers ------------------------------------------------------------

UISystem::Pointer* UISystem::FindPointer(int64_t id) {
    for (Pointer& p : pointers_)
        if (p.used && p.id == id) return &p;
    return nullptr;
}

UISystem::Pointer* UISystem::AddPointer(int64_t id) {
    for (Pointer& p : pointers_)
        if (!p.used) {
            p = Pointer{};
            p.used = true;
            p.id = id;
            return &p;
        }
    return nullptr;  // more fingers than we track: the extra one is ignored
}

void UISystem::Release(Pointer& p) { p = Pointer{}; }

PointerEvent UISystem::MakeEvent(const Pointer& p, const Vec2& delta) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    return e;
}

// The nearest object with an active handler for the event kind wins. Disabled behaviours are
// passed over, but one that merely refuses the pointer is still returned and the caller tests it
// with Accepts. A button that is not interactable therefore swallows a press instead of handing it
// to something behind it in the hierarchy. The climb ends at the first object without a
// RectTransform.
UISystem::HandlerRef UISystem::FindHandler(Graphic* hit, uint32_t kind) const {
    if (!hit) return {};
    for (const Transform* t = &hit->gameObject().transform(); t; t = t->parent()) {
        const RectTransform* rt = RectTransform::Of(t->gameObject());
        if (!rt) break;
        const RectTransform::Parts& parts = rt->parts();
        for (int i = 0; i < parts.handlerCount; ++i) {
            PointerHandler* h = parts.handlers[i];
            if (!(h->HandledEvents() & kind)) continue;
            Component* c = parts.handlerComponents[i];
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            HandlerRef r;
            r.component = c;
            r.handler = h;
            return r;
        }
    }
    return {};
}

bool UISystem::Accepts(const HandlerRef& h) {
    PointerHandler* p = h.Get();
    return p && p->AcceptsPointer() && CanvasGroup::Resolve(h.component->gameObject()).interactable;
}

void UISystem::UpdateHover(Pointer& p, Graphic* hit) {
    HandlerRef now = FindHandler(hit, PointerHandler::kHover);
    if (now == p.hover) return;
    const HandlerRef old = p.hover;
    // Stored before the calls, so a handler that asks about or moves this pointer meets the new
    // hover state. The old widget hears its exit before the new one hears its enter.
    p.hover = now;
    const PointerEvent e = MakeEvent(p, Vec2(0.f));
    if (PointerHandler* h = old.Get()) h->OnPointerExit(e);
    if (PointerHandler* h = now.Get()) h->OnPointerEnter(e);
}

// In screen pixels: 10 at a scale of 1 or less, 20 at a scale of 2.
float UISystem::dragThreshold() { return 10.f * std::max(1.f, Screen::dpiScale()); }

void UISystem::PointerDown(int64_t id, const Vec2& screen) {
    if (!CanRoute("down")) return;
    UISystem& s = Get();
    Pointer* p = s.FindPointer(id);
    if (p && p->down) {
        // A second down without an up: the first press is dropped.
        PointerCancel(id);
        // The cancel freed the slot, so it has to be looked up again; finding none leads to a
        // fresh one below.
        p = s.FindPointer(id);
    }
    if (!p) p = s.AddPointer(id);
    if (!p) return;
    const Vec2 delta = screen - p->position;
    p->position = screen;
    p->pressPosition = screen;
    p->down = true;
    p->dragging = false;
    p->clickEligible = true;

    Graphic* hit = s.Raycast(screen);
    s.UpdateHover(*p, hit);
    const PointerEvent e = s.MakeEvent(*p, delta);
    // Press and drag are looked up separately and may land on different objects: for a button
    // inside a ScrollRect, the button takes the press and the list takes the drag.
    const HandlerRef press = s.FindHandler(hit, PointerHandler::kPress);
    const HandlerRef drag = s.FindHandler(hit, PointerHandler::kDrag);
    if (Accepts(press)) p->press = press;
    if (Accepts(drag)) p->drag = drag;
    if (PointerHandler* h = p->press.Get()) h->OnPointerDown(e);
}

void UISystem::PointerMove(int64_t id, const Vec2& screen) {
    if (!CanRoute("move")) return;
    UISystem& s = Get();
    Pointer* p = s.FindPointer(id);
    if (!p) {
        p = s.AddPointer(id);
        if (!p) return;
        p->position = screen;
    }
    const Vec2 delta = screen - p->position;
    p->position = screen;
    s.UpdateHover(*p, s.Raycast(screen));
    if (!p->down || !p->drag.Get()) return;

    const PointerEvent e = s.MakeEvent(*p, delta);
    if (!p->dragging) {
        PointerHandler* d = p->drag.Get();
        // Distance counts from the press point, not from the last move: with a threshold of 10,
        // three moves of 4 pixels in one direction start the drag on the third, at 12. A handler
        // that drags at once starts on the first move that changes the position.
        const bool start = d->DragsAtOnce() ? delta != Vec2(0.f)
                                            : glm::length(screen - p->pressPosition) >= dragThreshold();
        if (!start) return;
        p->dragging = true;
        // A slider takes both press and drag, so it stays pressed while it is dragged.
        if (!(p->press == p->drag)) {
            // The drag takes the pointer: the pressed widget lets go and will not click.
            const HandlerRef press = p->press;
            p->press.Reset();
            p->clickEligible = false;
            if (PointerHandler* h = press.Get()) h->OnPointerUp(e);
        }
        if (PointerHandler* h = p->drag.Get()) h->OnBeginDrag(e);
    }
    // Fetched again because OnBeginDrag may have cancelled the pointer, which empties the slot.
    if (PointerHandler* h = p->drag.Get()) h->OnDrag(e);
}

void UISystem::PointerUp(int64_t id, const Vec2& screen) {
    if (!CanRoute("up")) return;
    UISystem& s = Get();
    Pointer* p = s.FindPointer(id);
    if (!p) return;
    const Vec2 delta = screen - p->position;
    p->position = screen;
    // Handlers may press or release other pointers; work from a copy.
    const Pointer was = *p;
    // Cleared before any handler runs, so PressTarget and pointersDown already treat this pointer
    // as up inside the callbacks.
    p->down = false;
    p->dragging = false;
    p->press.Reset();
    p->drag.Reset();

    Graphic* hit = s.Raycast(screen);
    const PointerEvent e = s.MakeEvent(was, delta);
    if (was.down) {
        if (PointerHandler* h = was.press.Get()) {
            h->OnPointerUp(e);
            // A click needs three things: no other widget took the drag, the release point still
            // leads to the pressed handler, and that handler still accepts after its OnPointerUp.
            // Sliding off a button before letting go gives an up but no click.
            if (was.clickEligible && s.FindHandler(hit, PointerHandler::kPress) == was.press && Accepts(was.press))
                was.press.Get()->OnPointerClick(e);
        }
        if (was.dragging)
            if (PointerHandler* h = was.drag.Get()) h->OnEndDrag(e);
    }
    p = s.FindPointer(id);
    // A handler may have cancelled this pointer or pressed it again; either way its hover and slot
    // are no longer ours to change.
    if (!p || p->down) return;
    // The mouse keeps its slot, since it goes on hovering without a press. Other pointers are gone
    // once lifted, so their hover ends and the slot is freed.
    if (id == kMousePointer) {
        s.UpdateHover(*p, s.Raycast(screen));
    } else {
        s.UpdateHover(*p, nullptr);
        s.Release(*p);
    }
}

void UISystem::PointerCancel(int64_t id) {
    if (!CanRoute("cancel")) return;
    UISystem& s = Get();
    Pointer* p = s.FindPointer(id);
    if (!p) return;
    const Pointer was = *p;
    // Hover ends while the slot is still valid, so the widget hears its exit. The copy then
    // delivers the up and the end of the drag, and no click follows.
    s.UpdateHover(*p, nullptr);
    s.Release(*p);
    const PointerEvent e = s.MakeEvent(was, Vec2(0.f));
    if (!was.down) return;
    if (PointerHandler* h = was.press.Get()) h->OnPointerUp(e);
    if (was.dragging)
        if (PointerHandler* h = was.drag.Get()) h->OnEndDrag(e);
}

void UISystem::Scroll(const Vec2& screen, const Vec2& notches) {
    if (!CanRoute("scroll")) return;
    UISystem& s = Get();
    const HandlerRef h = s.FindHandler(s.Raycast(screen), PointerHandler::kScroll);
    // If the nearest scroll handler refuses, the wheel does nothing; a list further out is not
    // tried.
    if (!Accepts(h)) return;
    PointerEvent e;
    e.pointerId = kMousePointer;
    e.position = screen;
    e.scrollDelta = notches;
    h.Get()->OnScroll(e);
}

bool UISystem::IsPointerOverUI(int64_t id) {
    UISystem& s = Get();
    const Pointer* p = s.FindPointer(id);
    // Uses the last position routed for this pointer, so an unknown one, or a finger already
    // lifted, gives false.
    return p && s.Raycast(p->position) != nullptr;
}

bool UISystem::IsPointOverUI(const Vec2& screen) { return RaycastAt(screen) != nullptr; }

Graphic* UISystem::RaycastAt(const Vec2& screen) { return Get().Raycast(screen); }

Component* UISystem::PressTarget(int64_t id) {
    const Pointer* p = Get().FindPointer(id);
    return p && p->down ? p->press.component.Get() : nullptr;
}

int UISystem::pointersDown() {
    int n = 0;
    for (const Pointer& p : Get().pointers_) n += p.used && p.down;
    return n;
}

// ---- hit testing ---------------------------------------------------------

Graphic* UISystem::Raycast(const Vec2& screen) {
    // Sorted on each raycast, because canvases may have been switched or reordered since the last
    // one.
    SortLayers();
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        UIRect pr;
        Mat3 pm;
        CanvasGroup::State groups;
        LayerStart(*it->canvas, pr, pm, groups);
        if (Graphic* g = RaycastNode(it->canvas->rectTransform(), pr, pm, groups, Clip{}, screen, true)) return g;
    }
    return nullptr;
}

// Goes through the tree in the reverse of DrawNode: last child first, then the node's own graphics
// from last to first, so the topmost one wins. Group state and clip are passed by value, so a
// node's changes reach its descendants but not its siblings.
Graphic* UISystem::RaycastNode(RectTransform& rt, const UIRect& pr, const Mat3& pm, CanvasGroup::State groups,
                               Clip clip, const Vec2& screen, bool layerRoot) {
    GameObject& go = rt.gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    const RectTransform::Parts& parts = rt.parts();
    if (SkipNested(parts, layerRoot)) return nullptr;
    UIRect r;
    Mat3 m;
    PlaceNode(rt, parts, pr, pm, layerRoot, r, m);
    if (parts.group && parts.group->enabled()) parts.group->Apply(groups);
    if (parts.mask && parts.mask->enabled()) {
        const UIRect box = ScreenBox(r, m);
        // Nested masks narrow each other: spans 0 to 100 and 60 to 160 leave 60 to 100.
        clip.rect = clip.on ? clip.rect.Intersect(box) : box;
        clip.on = true;
    }
    // Nothing under a mask is hit outside it.
    if (clip.on && !clip.rect.Contains(screen)) return nullptr;

    const auto& children = go.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        RectTransform* c = RectTransform::Of((*it)->gameObject());
        if (!c) continue;
        if (Graphic* g = RaycastNode(*c, r, m, groups, clip, screen, false)) return g;
    }
    // Tested after the children, which work from their own copy of the group state and may have
    // been hit already.
    if (!groups.blocksRaycasts || parts.graphicCount == 0) return nullptr;
    // A node scaled to zero on an axis has no inverse, so it cannot be hit. A scale of 0.001 on
    // both axes gives 1e-6 and still passes.
    if (std::abs(glm::determinant(m)) < 1e-12f) return nullptr;
    const Vec2 local = ApplyPoint(glm::inverse(m), screen);
    for (int i = parts.graphicCount - 1; i >= 0; --i) {
        Graphic* g = parts.graphics[i];
        if (g->enabled() && g->raycastTarget() && g->HitTest(local, r)) return g;
    }
    return nullptr;
}

// ---- layout and drawing --------------------------------------------------

void UISystem::LayoutNode(RectTransform& rt) {
    GameObject& go = rt.gameObject();
    if (!go.activeInHierarchy()) return;
    // Children first, so a list sees the sizes its nested lists settled on.
    for (Transform* t : go.transform().children())
        if (RectTransform* c = RectTransform::Of(t->gameObject())) LayoutNode(*c);
    if (ListLayout* l = rt.parts().layout; l && l->enabled()) l->Apply();
}

void UISystem::UpdateLayout() {
    UISystem& s = Get();
    // Only root canvases start a pass. LayoutNode goes down into nested canvases as well, so
    // starting from those too would lay them out twice.
    for (Canvas* c : s.canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) s.LayoutNode(c->rectTransform());
}

void UISystem::DrawNode(RectTransform& rt, const UIRect& pr, const Mat3& pm, CanvasGroup::State groups,
                        bool layerRoot) {
    GameObject& go = rt.gameObject();
    if (!go.activeInHierarchy()) return;
    const RectTransform::Parts& parts = rt.parts();
    if (SkipNested(parts, layerRoot)) return;
    UIRect r;
    Mat3 m;
    PlaceNode(rt, parts, pr, pm, layerRoot, r, m);
    if (parts.group && parts.group->enabled()) parts.group->Apply(groups);
    // Done before the graphics are drawn, so a change of state shows in the same pass.
    if (parts.selectable) parts.selectable->RefreshTint(groups.interactable);
    const bool clip = parts.mask && parts.mask->enabled();
    if (clip) {
        const UIRect box = ScreenBox(r, m);
        // The clip covers the node's own graphics and all its children, and must be popped after
        // them; an early return in between would leave it on for later nodes.
        Draw2D::PushClip(box.x, box.y, box.width, box.height);
    }
    if (groups.alpha > 0.f && parts.graphicCount > 0) {
        UIDrawContext ctx;
        ctx.toScreen = m;
        ctx.rect = r;
        ctx.alpha = groups.alpha;
        // Screen pixels per local unit, taken from the length of the matrix's y column so that
        // rotation does not matter: (0, 1.5) and (-1.5, 0) both give 1.5.
        ctx.pixelScale = glm::length(Vec2(m[1][0], m[1][1]));
        for (int i = 0; i < parts.graphicCount; ++i)
            if (parts.graphics[i]->enabled()) parts.graphics[i]->Draw(ctx);
    }
    for (Transform* t : go.transform().children())
        if (RectTransform* c = RectTransform::Of(t->gameObject())) DrawNode(*c, r, m, groups, false);
    if (clip) Draw2D::PopClip();
}

void UISystem::Draw() {
    UISystem& s = Get();
    // A nested call would sort layers_ again while the loop below is still going through it.
    if (s.drawing_) return;
    s.drawing_ = true;
    UpdateLayout();
    s.SortLayers();
    for (const Layer& l : s.layers_) {
        UIRect pr;
        Mat3 pm;
        CanvasGroup::State groups;
        s.LayerStart(*l.canvas, pr, pm, groups);
        s.DrawNode(l.canvas->rectTransform(), pr, pm, groups, true);
    }
    s.drawing_ = false;
}

void UISystem::HookRenderer() {
    Renderer* r = Renderer::Current();
    // Called every input and render step, so it does nothing while the hook holds. The address
    // alone is not enough: a new renderer could reuse the old one's, so the connection is checked
    // too.
    if (!r || (r == hooked_ && overlay_.Connected())) return;
    hooked_ = r;
    overlay_ = r->onOverlay.Connect([] { UISystem::Draw(); });
}

void UISystem::OnInput() {
    HookRenderer();
    // Raycast does no layout of its own; this settles the rects it will test.
    UpdateLayout();
}

void UISystem::OnRender(float) { HookRenderer(); }

}  // namespace platform
