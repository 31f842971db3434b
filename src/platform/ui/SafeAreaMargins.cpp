/*
 * Divides the authored offsets by the user scale of the nearest canvas scaler above. Each
 * placement starts from the offsets captured on the first call, not from the last result, so
 * repeated scale changes do not add up.
 */
#include "platform/ui/SafeAreaMargins.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::SafeAreaMargins);

float SafeAreaMargins::UserScale() {
    if (!looked_) {
        looked_ = true;
        for (const Transform* t = &gameObject().transform(); t && !scaler_; t = t->parent())
            if (auto* scaler = t->gameObject().GetComponent<CanvasScaler>()) scaler_ = Ref<CanvasScaler>(scaler);
    }
    const CanvasScaler* scaler = scaler_.Get();
    return scaler ? scaler->userScale() : 1.f;
}

void SafeAreaMargins::Apply() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    if (!authored_) {
        authoredMin_ = rt->offsetMin();
        authoredMax_ = rt->offsetMax();
        authored_ = true;
    }
    const float scale = UserScale();
    // placedFor_ starts at 0, so a first scale of 1 still places the rect.
    if (scale == placedFor_) return;
    placedFor_ = scale;
    // Margins in canvas units shrink as the canvas units grow: the same pixels.
    rt->SetOffsetMin(authoredMin_ / scale);
    rt->SetOffsetMax(authoredMax_ / scale);
}

}  // namespace platform
