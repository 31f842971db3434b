#pragma once
// Keeps a safe-area rect's margins (notches, the ad banner strip) the same
// size on screen whatever the player's HUD size.
//
// A canvas drawn at CanvasScaler::userScale grows every unit it has, the
// margins of an inset rect too: at 75 % a 110-pixel banner strip would get
// an 83-pixel margin and the widgets would slide under it. Put this on the
// inset rect: its authored offsets are read once and divided by the canvas's
// user scale whenever that changes. Layouts that measure the safe area on a
// frame the scale changes call Apply() first; otherwise it keeps itself up
// to date in LateUpdate.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasScaler.h"

namespace platform {

class SafeAreaMargins : public Behaviour {
    TARMAQ_COMPONENT(SafeAreaMargins)
public:
    // Places the rect for the canvas's current user scale (cheap when it
    // has not changed).
    void Apply();

    void OnStart() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    float UserScale();

    Ref<CanvasScaler> scaler_;  // the nearest one up the hierarchy, found once
    bool looked_ = false;
    Vec2 authoredMin_{0.f}, authoredMax_{0.f};
    bool authored_ = false;
    float placedFor_ = 0.f;
};

}  // namespace platform
