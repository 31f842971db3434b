/*
 * Carries no clipping logic; it marks an object and invalidates cached part lists as it comes and
 * goes.
 */
#include "platform/ui/RectMask.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectMask::RectMask() { RectTransform::InvalidateParts(); }
RectMask::~RectMask() { RectTransform::InvalidateParts(); }

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::RectMask);
