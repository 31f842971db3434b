/*
 * Places children by rewriting their anchors, position and size delta, in hierarchy order. A
 * cursor starts at the leading padding and moves on by each placed child's size plus spacing; its
 * final value is the length the content needs. Inactive children and those without a RectTransform
 * take no space.
 */
#include "platform/ui/ListLayout.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

ListLayout::ListLayout() { RectTransform::InvalidateParts(); }
ListLayout::~ListLayout() { RectTransform::InvalidateParts(); }

void ListLayout::Apply() {
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self) return;
    const float padL = padding_.x, padR = padding_.y, padT = padding_.z, padB = padding_.w;
    const bool vertical = axis_ == LayoutAxis::Vertical;
    float cursor = vertical ? padT : padL;
    int placed = 0;
    for (Transform* ct : gameObject().transform().children()) {
        if (!ct->gameObject().activeSelf()) continue;
        RectTransform* c = RectTransform::Of(ct->gameObject());
        if (!c) continue;
        Vec2 amin = c->anchorMin(), amax = c->anchorMax(), pos = c->anchoredPosition(), sd = c->sizeDelta();
        const Vec2 pv = c->pivot();
        if (vertical) {
            // Hung from the top edge, one under the other.
            amin.y = amax.y = 1.f;
            // Puts the child's top edge at the cursor: with cursor 10, height 40 and pivot 0.5,
            // the pivot lands at -30 and the top at -10.
            pos.y = -cursor - (1.f - pv.y) * sd.y;
            cursor += sd.y + spacing_;
            if (stretchChildren_) {
                amin.x = 0.f, amax.x = 1.f;
                sd.x = -(padL + padR);
                // Offsets the pivot for uneven padding: with 10 left, 20 right and pivot 0.5 the
                // width shrinks by 30 and x is -5, which leaves the left edge at 10.
                pos.x = padL - pv.x * (padL + padR);
            }
        } else {
            amin.x = amax.x = 0.f;
            pos.x = cursor + pv.x * sd.x;
            cursor += sd.x + spacing_;
            if (stretchChildren_) {
                amin.y = 0.f, amax.y = 1.f;
                sd.y = -(padT + padB);
                pos.y = padB - pv.y * (padT + padB);
            }
        }
        c->SetAnchors(amin, amax);
        c->SetAnchoredPosition(pos);
        c->SetSizeDelta(sd);
        ++placed;
    }
    // Takes back the spacing added after the last child; with none placed there is nothing to take
    // back.
    if (placed > 0) cursor -= spacing_;
    cursor += vertical ? padB : padR;
    if (fitContent_) self->SetSizeWithCurrentAnchors(vertical ? 1 : 0, cursor);
}

void ListLayout::Reflect(FieldVisitor& v) {
    v.Field("axis", axis_);
    v.Field("spacing", spacing_);
    v.Field("padding", padding_);
    v.Field("stretchChildren", stretchChildren_);
    v.Field("fitContent", fitContent_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::ListLayout);
