/*
 * Invalidates cached part lists, which hold raw handler pointers, whenever a handler comes or
 * goes.
 */
#include "platform/ui/PointerHandler.h"

#include "platform/ui/RectTransform.h"

namespace platform {

PointerHandler::PointerHandler() { RectTransform::InvalidateParts(); }
PointerHandler::~PointerHandler() { RectTransform::InvalidateParts(); }

}  // namespace platform
