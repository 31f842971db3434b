#pragma once
// The offer of the bonus pool: the pooled amount with Yes and No, answered
// through the callback.
#include <functional>

namespace game {

class BonusFreeRewardUI {
public:
    // Does nothing (and never calls back) while there is no dialog to show.
    static void Show(int reward, std::function<void(bool)> callback, bool showCancelButton);
};

}  // namespace game
