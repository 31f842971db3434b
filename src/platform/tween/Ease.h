#pragma once
// Easing curves by name. OutQuad is the default of every tween.
#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Maps 0..1 to the eased 0..1 (Back and Elastic overshoot).
float Evaluate(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; unknown names give false.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace platform
