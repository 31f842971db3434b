#pragma once
// Bounds is shared with the renderer; it lives in the core.
#include "platform/core/Bounds.h"
