/*
 * Paints a renderer's first material once, at start, so a later change of blockColor does not
 * show; with no renderer or no materials it does nothing.
 */
#include "game/driving/props/ColorBlock.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ColorBlock);

void ColorBlock::Reflect(platform::FieldVisitor& v) {
    v.Field("blockColor", blockColor);
    v.Field("meshRenderer", meshRenderer);
}

void ColorBlock::OnStart() {
    if (!meshRenderer) meshRenderer = gameObject().GetComponent<platform::MeshRenderer>();
    platform::MeshRenderer* r = meshRenderer.Get();
    if (!r || r->materialCount() == 0) return;
    r->material(0).SetColor(blockColor);
}

}  // namespace game
