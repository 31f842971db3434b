#pragma once
// Keeps the HUD's corner groups apart at every HUD size and screen shape.
//
// The HUD's canvas is drawn at the player's size (CanvasScaler::userScale),
// so every widget grows about its anchor; on a short screen the groups of
// one side then meet (at 150 % on a 1080-pixel-tall screen the minimap runs
// under the speedometer). Each group here holds the widgets of one corner or
// edge of the safe area and is scaled as one about that point; where two
// groups come closer than `gap`, both shrink by the same share until they
// part, never below `minScale` of the player's size. The safe area's margins
// keep their size on screen (SafeAreaMargins on the safe area, placed here
// before the groups are measured).
//
// The widgets keep their authored places: the share is a layout factor on
// their RectTransforms (SetLayoutScale). The layout is worked out again on
// the frame that sees the screen, the HUD size or a member change (shown,
// hidden, moved or resized, as the touch layout editor does).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace game {

struct HudGroup {
    std::string name;
    // The point of the safe area the group grows from: (0, 1) top left,
    // (0.5, 1) top centre, (1, 0) bottom right ...
    platform::Vec2 corner{0.f};
    std::vector<platform::Ref<platform::RectTransform>> members;
    void Reflect(platform::FieldVisitor& v);
};

class HudLayout : public platform::Behaviour {
    TARMAQ_COMPONENT(HudLayout)
public:
    static constexpr int kMaxGroups = 8;
    static constexpr int kMaxBoxes = 32;  // members over all groups

    // The rect inside the screen's margins that the groups sit in.
    platform::Ref<platform::RectTransform> safeArea;
    std::vector<HudGroup> groups;
    float gap = 16.f;        // canvas units kept between two groups
    float minScale = 0.5f;   // the least share of the player's size a group shrinks to

    // The share of the player's size group i is drawn at (1 = as chosen).
    float groupScale(int i) const;
    // The group that holds `rt` as a member, or -1.
    int GroupOf(const platform::RectTransform* rt) const;
    // Lays the groups out now instead of on the next frame that sees a change.
    void Relayout();

    // One member on screen at the group's full share: its box (the member
    // and everything shown inside or hanging off it) and the point its group
    // grows from, both in screen pixels.
    struct Box {
        platform::UIRect rect;
        platform::Vec2 origin{0.f};
        int group = 0;
    };
    // The shares (scales[0..groupCount)) at which no two boxes of different
    // groups come closer than gapPx, shrinking the groups that meet by the
    // same share, none below minShare.
    static void Fit(const Box* boxes, int boxCount, int groupCount, float gapPx, float minShare, float* scales);

    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;
    void LateUpdate() override;

private:
    uint64_t Signature() const;
    float UserScale() const;

    float scales_[kMaxGroups] = {1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f};
    uint64_t seen_ = 0;
};

}  // namespace game
