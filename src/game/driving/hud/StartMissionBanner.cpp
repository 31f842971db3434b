/*
 * Runs the banners as a chain of tweens in which each completion starts the next step, handing the
 * callbacks along to the step that calls them.
 */
#include "game/driving/hud/StartMissionBanner.h"

#include <utility>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace game {

using platform::Ref;
using platform::RectTransform;
using platform::UITween::AnchorPosY;

void StartMissionBanner::Play(RectTransform& first, RectTransform& second, std::function<void()> jingle,
                              std::function<void()> done) {
    first.SetAnchoredPositionY(kAboveY);
    second.SetAnchoredPositionY(kAboveY);
    const Ref<RectTransform> one(&first), two(&second);
    AnchorPosY(first, kShownY, kFirstIn).OnComplete([one, two, jingle = std::move(jingle), done = std::move(done)]() mutable {
        // A banner that no longer exists ends the chain, and neither callback runs.
        if (!one || !two) return;
        // Both tweens wait out the same hold: the first leaves from 1.3 s to 1.4 s, the second
        // arrives at 1.5 s.
        AnchorPosY(*one, kBelowY, kFirstOut).SetDelay(kHold);
        AnchorPosY(*two, kShownY, kSecondIn)
            .SetDelay(kHold)
            .OnComplete([two, jingle = std::move(jingle), done = std::move(done)]() mutable {
                if (!two) return;
                if (jingle) jingle();
                AnchorPosY(*two, kBelowY, kSecondOut).SetDelay(kSecondHold).OnComplete([done = std::move(done)] {
                    if (done) done();
                });
            });
    });
}

}  // namespace game
