/*
 * Shrinks groups of HUD elements towards their anchor points until groups no longer crowd each
 * other, as far as the minimum scale allows. LateUpdate compares a hash of the inputs with the
 * last one and calls Relayout only on a difference. Relayout resets the members to full size,
 * measures them in screen pixels, lets Fit choose one scale per group and applies it about the
 * group's origin. The measuring relies on that reset, since Fit starts from scale 1.
 */
#include "game/driving/hud/HudLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/SafeAreaMargins.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::HudLayout);

using platform::RectTransform;
using platform::UIRect;
using platform::Vec2;

namespace {

// The largest t in [0, 1] with t * c <= d: how far two boxes may grow
// together along one axis and in one order before they come too close.
float Share(float c, float d) {
    // Also covers boxes that are far enough apart at full size. With c = 300 and d = 240 the share
    // is 0.8; where no t in the range fits, it is 0.
    if (c <= d) return 1.f;
    return c > 0.f && d > 0.f ? d / c : 0.f;
}

// The largest common share t at which a (at ka * t) and b (at kb * t) are
// gap apart along at least one axis.
float PairShare(const HudLayout::Box& a, float ka, const HudLayout::Box& b, float kb, float gap) {
    float best = 0.f;
    for (int axis = 0; axis < 2; ++axis) {
        // Edges are taken relative to the group's origin because scaling about it multiplies just
        // these offsets: an edge ends up at origin + k * t * offset.
        const float aLo = a.rect.min()[axis] - a.origin[axis], aHi = a.rect.max()[axis] - a.origin[axis];
        const float bLo = b.rect.min()[axis] - b.origin[axis], bHi = b.rect.max()[axis] - b.origin[axis];
        // a before b along the axis, then b before a.
        best = std::max(best, Share(ka * aHi - kb * bLo, b.origin[axis] - a.origin[axis] - gap));
        // The best of the four cases counts, as one clear axis is enough. With origins at x = 0
        // and 1000, a reaching to 600, b starting at 600 and a gap of 20, the first case has c =
        // 600 + 400 and d = 980, so t = 0.98.
        best = std::max(best, Share(kb * bHi - ka * aLo, a.origin[axis] - b.origin[axis] - gap));
    }
    return best;
}

UIRect Union(const UIRect& a, const UIRect& b) {
    const Vec2 lo = glm::min(a.min(), b.min()), hi = glm::max(a.max(), b.max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// What of `t` is on screen: its rect and those of everything shown under it.
void Grow(const platform::Transform& t, UIRect& box) {
    for (const platform::Transform* c : t.children()) {
        // A hidden object hides all that is under it, so the whole branch is skipped. An empty
        // rect adds nothing itself, but its children are still visited.
        if (!c->gameObject().activeInHierarchy()) continue;
        if (const RectTransform* rt = RectTransform::Of(c->gameObject())) {
            const UIRect r = rt->screenRect();
            if (r.width > 0.f && r.height > 0.f) box = Union(box, r);
        }
        Grow(*c, box);
    }
}

void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}
// The bit pattern is hashed, so even the smallest change of a value counts.
void Mix(uint64_t& h, float v) { Mix(h, static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
void Mix(uint64_t& h, const Vec2& v) { Mix(h, v.x), Mix(h, v.y); }

}  // namespace

void HudGroup::Reflect(platform::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("corner", corner);
    v.Field("members", members);
}

void HudLayout::Reflect(platform::FieldVisitor& v) {
    v.Field("safeArea", safeArea);
    v.Field("groups", groups);
    v.Field("gap", gap);
    v.Field("minScale", minScale);
}

float HudLayout::groupScale(int i) const { return i >= 0 && i < kMaxGroups ? scales_[i] : 1.f; }

int HudLayout::GroupOf(const RectTransform* rt) const {
    // Groups past kMaxGroups are not laid out and so are not searched. A rect listed in two groups
    // belongs to the first.
    for (size_t g = 0; g < groups.size() && g < kMaxGroups; ++g)
        for (const auto& m : groups[g].members)
            if (rt && m.Get() == rt) return static_cast<int>(g);
    return -1;
}

void HudLayout::Fit(const Box* boxes, int boxCount, int groupCount, float gapPx, float minShare, float* scales) {
    for (int g = 0; g < groupCount; ++g) scales[g] = 1.f;
    // The pair of groups that is worst off shrinks first, then the next: a
    // group that meets two others ends at the smaller of the two shares.
    for (int round = 0; round < 4 * kMaxGroups; ++round) {
        float worst = 1.f;
        int wa = -1, wb = -1;
        for (int ga = 0; ga < groupCount; ++ga)
            for (int gb = ga + 1; gb < groupCount; ++gb) {
                float t = 1.f;
                for (int i = 0; i < boxCount; ++i) {
                    if (boxes[i].group != ga) continue;
                    // The pair's share is set by its tightest two boxes. Members of one group are
                    // never compared with each other, as they scale together.
                    for (int j = 0; j < boxCount; ++j)
                        if (boxes[j].group == gb) t = std::min(t, PairShare(boxes[i], scales[ga], boxes[j], scales[gb], gapPx));
                }
                if (t < worst) worst = t, wa = ga, wb = gb;
            }
        // The tolerance lets a pair that rounding leaves just short of its share count as solved,
        // instead of using up rounds on tiny steps.
        if (wa < 0 || worst > 0.9999f) return;
        // The share multiplies the scales reached so far: 0.9 after an earlier 0.8 gives 0.72.
        // When one group is held at minShare, the other can go on shrinking in later rounds.
        const float na = std::max(minShare, scales[wa] * worst), nb = std::max(minShare, scales[wb] * worst);
        if (na == scales[wa] && nb == scales[wb]) return;  // both as small as they may be
        scales[wa] = na;
        scales[wb] = nb;
    }
}

float HudLayout::UserScale() const {
    const auto* scaler = gameObject().GetComponent<platform::CanvasScaler>();
    return scaler ? scaler->userScale() : 1.f;
}

uint64_t HudLayout::Signature() const {
    uint64_t h = 14695981039346656037ull;
    // Width and height are packed into one value; the unsigned cast keeps the height out of the
    // upper half.
    Mix(h, static_cast<uint64_t>(platform::Screen::width()) << 32 | static_cast<uint32_t>(platform::Screen::height()));
    Mix(h, UserScale());
    for (const HudGroup& g : groups)
        for (const auto& m : g.members) {
            const RectTransform* rt = m.Get();
            if (!rt) {
                // Missing, hidden and shown members mix in 0, 1 and 2, so a member that appears or
                // goes away changes the hash even if nothing moved. The corners, gap, minScale and
                // safeArea are not mixed in; changing one of them at run time needs a call to
                // Relayout.
                Mix(h, uint64_t{0});
                continue;
            }
            Mix(h, uint64_t{rt->gameObject().activeInHierarchy() ? 2u : 1u});
            Mix(h, rt->anchoredPosition());
            Mix(h, rt->sizeDelta());
            const platform::Vec3& s = rt->gameObject().transform().localScale();
            Mix(h, Vec2(s.x, s.y));
        }
    return h;
}

void HudLayout::Relayout() {
    RectTransform* safe = safeArea.Get();
    if (!safe) return;
    // Must come before Resolve, so that the rect read next already has the current margins.
    if (auto* margins = safe->gameObject().GetComponent<platform::SafeAreaMargins>()) margins->Apply();
    UIRect sr;
    platform::Mat3 sm;
    safe->Resolve(sr, sm);
    const int groupCount = static_cast<int>(std::min<size_t>(groups.size(), kMaxGroups));
    // Back to full size before measuring, or the previous scale would be measured and then applied
    // a second time.
    for (int g = 0; g < groupCount; ++g)
        for (auto& m : groups[static_cast<size_t>(g)].members)
            if (RectTransform* rt = m.Get()) rt->SetLayoutScale(1.f, Vec2(0.f));

    Box boxes[kMaxBoxes];
    int count = 0;
    for (int g = 0; g < groupCount; ++g) {
        // The corner is a fraction of the safe rect: x = 1 on a rect from 100 with width 1800
        // gives 1900, which sm then maps to the screen.
        const Vec2 origin = platform::ApplyPoint(sm, sr.min() + groups[static_cast<size_t>(g)].corner * sr.size());
        for (auto& m : groups[static_cast<size_t>(g)].members) {
            const RectTransform* rt = m.Get();
            // Hidden members take up no room, and members past kMaxBoxes are not measured, but the
            // last loop still gives both their group's scale.
            if (!rt || !rt->gameObject().activeInHierarchy() || count == kMaxBoxes) continue;
            UIRect box = rt->screenRect();
            Grow(rt->gameObject().transform(), box);
            boxes[count++] = {box, origin, g};
        }
    }
    // The boxes are in pixels while gap is in the safe area's units: at 1.5 pixels per unit a gap
    // of 10 becomes 15.
    const float pixelsPerUnit = glm::length(platform::ApplyVector(sm, Vec2(1.f, 0.f)));
    Fit(boxes, count, groupCount, gap * pixelsPerUnit, minScale, scales_);

    for (int g = 0; g < groupCount; ++g) {
        const Vec2 origin = platform::ApplyPoint(sm, sr.min() + groups[static_cast<size_t>(g)].corner * sr.size());
        for (auto& m : groups[static_cast<size_t>(g)].members) {
            RectTransform* rt = m.Get();
            const RectTransform* parent = rt ? rt->parentRect() : nullptr;
            Vec2 local;
            // Members of a group can have different parents, so the shared origin is converted
            // into each parent's own space.
            if (parent && parent->ScreenToLocal(origin, local)) rt->SetLayoutScale(scales_[g], local);
        }
    }
}

void HudLayout::OnStart() {
    // Taken here so that the first LateUpdate does not repeat the layout when nothing has changed
    // since.
    seen_ = Signature();
    Relayout();
}

void HudLayout::LateUpdate() {
    const uint64_t now = Signature();
    if (now == seen_) return;
    seen_ = now;
    Relayout();
}

}  // namespace game
