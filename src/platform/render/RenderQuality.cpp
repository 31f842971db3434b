/*
 * Holds the one shared settings object, created on first use.
 */
#include "platform/render/RenderQuality.h"

namespace platform {

RenderQuality& RenderQuality::Current() {
    static RenderQuality q;
    return q;
}

}  // namespace platform
