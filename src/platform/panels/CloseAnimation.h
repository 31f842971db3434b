#pragma once
// What a panel plays when it closes (see PanelAnimation).
#include "platform/panels/PanelAnimation.h"

namespace platform {

class CloseAnimation : public PanelAnimation {};

}  // namespace platform
