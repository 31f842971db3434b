/*
 * Folds the canvas groups on an object and its ancestors into one alpha and two flags. Resolve
 * climbs from the object itself, while Apply is one step of the same sum for a caller going down
 * from the root, so a change to the combining rules belongs in both.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

CanvasGroup::CanvasGroup() { RectTransform::InvalidateParts(); }
CanvasGroup::~CanvasGroup() { RectTransform::InvalidateParts(); }

// Does not look at enabled(), whereas Resolve skips disabled groups.
void CanvasGroup::Apply(State& s) const {
    if (ignoreParentGroups_) {
        s = State{alpha_, interactable_, blocksRaycasts_};
        return;
    }
    s.alpha *= alpha_;
    s.interactable = s.interactable && interactable_;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts_;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& go) {
    State s;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const RectTransform* rt = RectTransform::Of(t->gameObject());
        const CanvasGroup* g = rt ? rt->parts().group : t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        s.alpha *= g->alpha_;
        s.interactable = s.interactable && g->interactable_;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
        // Breaks after the folding above, so the group that ignores its parents still counts
        // itself.
        if (g->ignoreParentGroups_) break;
    }
    return s;
}

void CanvasGroup::Reflect(FieldVisitor& v) {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable_);
    v.Field("blocksRaycasts", blocksRaycasts_);
    v.Field("ignoreParentGroups", ignoreParentGroups_);
    // Puts a loaded alpha through the 0 to 1 clamp.
    SetAlpha(alpha_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::CanvasGroup);
