// The shipped HUD on landscape phones, 16:9 and 20:9: every tap target on
// screen and clear of the notch margin at the sides and of the ad banner
// strip at the bottom, the topmost thing at its own centre, and no two of
// them overlapping, with either touch scheme.
#include <string>
#include <vector>

#include "content/ContentFixture.h"
#include "game/driving/hud/TarmaqUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace content_test;
using namespace platform;

namespace {

// What a finger can press: buttons, and the driving controls the scheme shows.
std::vector<RectTransform*> TapTargets(GameObject& hud) {
    // The list depends on the touch scheme, so it has to be gathered again after each change of
    // scheme and the frame that follows it.
    std::vector<RectTransform*> out;
    std::vector<Button*> buttons;
    hud.GetComponentsInChildren(buttons);
    for (Button* b : buttons) out.push_back(RectTransform::Of(b->gameObject()));
    std::vector<TouchDrivingButton*> pedals;
    hud.GetComponentsInChildren(pedals);
    // Pedals, and the wheel below, count only while shown; a hidden control of the other scheme
    // would otherwise be tested for cover and overlap.
    for (TouchDrivingButton* p : pedals)
        if (p->shown()) out.push_back(RectTransform::Of(p->gameObject()));
    std::vector<TouchSteeringWheel*> wheels;
    hud.GetComponentsInChildren(wheels);
    for (TouchSteeringWheel* w : wheels)
        if (w->shown()) out.push_back(RectTransform::Of(w->gameObject()));
    return out;
}

// Walks from the hit graphic up through its parents, so a label or icon inside a button counts as
// the button itself. A null hit, where the ray met nothing, gives false.
bool IsOrUnder(const Graphic* hit, const GameObject& target) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &target) return true;
    return false;
}

}  // namespace

class HudLayout : public ContentTest {};

TEST_F(HudLayout, EveryTapTargetIsOnScreenClearOfNotchAndBannerAndReachable) {
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // The HUD is built anew in its own World for each size, after the screen size is set, and
        // a frame runs before any rectangle is read.
        World world;
        Screen::Set(size.w, size.h);
        GameObject* hud = Content::Instantiate("ui/Hud");
        ASSERT_NE(hud, nullptr);
        auto* ui = hud->GetComponent<game::TarmaqUI>();
        ui->quitMissionGO->SetActive(true);  // shown in missions
        const RectTransform* banner = RectTransform::Of(ServiceOverlay::Ensure()->transform().Find("Banner")->gameObject());
        world.Step(1);
        // The margins below are given in HUD units for a 1080-pixel height. At 1280x720 a unit is
        // 0.667 pixels, so the 95-unit side margin is about 63 pixels and the 23-unit top margin
        // about 15.
        const float unit = static_cast<float>(size.h) / 1080.f;  // pixels per HUD unit
        // Screen y grows upwards here, so the banner's largest y is its upper edge, and a target
        // clears it when its own lowest y is at or above that.
        const float bannerTop = banner->screenRect().max().y;

        for (ControlScheme scheme : {ControlScheme::Buttons, ControlScheme::SteeringWheel}) {
            SCOPED_TRACE(scheme == ControlScheme::Buttons ? "buttons" : "wheel");
            DrivingControls::Get().SetScheme(scheme);
            // Lets the HUD react to the new scheme before shown() and the rectangles are read.
            world.Step(1);
            const std::vector<RectTransform*> targets = TapTargets(*hud);
            // Guards the loop below: if few or no targets were found, its checks would pass
            // without proving much.
            EXPECT_GE(targets.size(), 9u);
            for (size_t i = 0; i < targets.size(); ++i) {
                const RectTransform& t = *targets[i];
                const std::string& name = t.gameObject().name();
                const UIRect r = t.screenRect();
                EXPECT_GE(r.x, 95.f * unit) << name;
                EXPECT_LE(r.x + r.width, size.w - 95.f * unit) << name;
                EXPECT_LE(r.y + r.height, size.h - 23.f * unit) << name;
                EXPECT_GE(r.y, bannerTop) << name << " reaches into the banner strip";
                // Only the centre is probed; partial cover near the edges is left to the overlap
                // check below.
                EXPECT_TRUE(IsOrUnder(UISystem::RaycastAt(r.center()), t.gameObject())) << name << " is covered";
                // Starting at i + 1 tests each pair once and never a target against itself.
                for (size_t k = i + 1; k < targets.size(); ++k) {
                    const UIRect o = r.Intersect(targets[k]->screenRect());
                    // An overlap counts only when it exceeds half a pixel in both directions, so
                    // neighbours that share an edge pass despite rounding: a strip 40 pixels long
                    // and 0.3 wide is accepted.
                    EXPECT_FALSE(o.width > 0.5f && o.height > 0.5f)
                        << name << " overlaps " << targets[k]->gameObject().name();
                }
            }
        }
        // With no nitro left the refill button takes the boost button's place.
        ui->nosTimesBttnGO->SetActive(true);
        world.Step(1);
        const RectTransform* refill = RectTransform::Of(*ui->nosTimesBttnGO);
        EXPECT_TRUE(IsOrUnder(UISystem::RaycastAt(refill->screenRect().center()), *ui->nosTimesBttnGO));
        // The two centres must lie within one pixel of each other, so a finger finds the refill
        // where the boost was.
        EXPECT_LT(glm::distance(refill->screenRect().center(), ui->nosUseBttn->GetComponent<RectTransform>()->screenRect().center()), 1.f);
    }
    // The screen size is set through a static call and is not tied to a World, so the last size,
    // 2400x1080, would otherwise carry over to later tests.
    Screen::Set(1280, 720);
}
