/*
 * Builds the demo as one named GameObject, adding nothing further here.
 */
#include "platform/render/RenderDemo.h"

#include "platform/core/GameObject.h"

namespace platform {
GameObject* BuildRenderDemo() { return GameObject::Create("RenderDemo"); }
}  // namespace platform
