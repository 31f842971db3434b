#pragma once
// What a panel plays when it opens (see PanelAnimation).
#include "platform/panels/PanelAnimation.h"

namespace platform {

class OpenAnimation : public PanelAnimation {};

}  // namespace platform
