/*
 * Picks one index into colors when the object is created and paints every material slot whose
 * shared material has the wanted name, across the renderers found under the object.
 */
#include "game/world/TrafficPaint.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace game {

void TrafficPaint::Reflect(FieldVisitor& v) {
    v.Field("material", material);
    v.Field("colors", colors);
}

void TrafficPaint::OnCreate() {
    // With no colours nothing is picked, and chosen_ stays -1.
    if (colors.empty()) return;
    chosen_ = Random::Range(0, static_cast<int>(colors.size()));
    std::vector<MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    bool found = false;
    for (MeshRenderer* r : renderers)
        for (size_t i = 0; i < r->materialCount(); ++i)
            if (r->sharedMaterial(i).name == material) {
                // Sets the colour on slot i alone, so the renderer's other materials keep theirs.
                r->SetColor(colors[static_cast<size_t>(chosen_)], i);
                found = true;
            }
    if (!found) Log::Error("TrafficPaint on '{}': no material named '{}'", gameObject().name(), material);
}

}  // namespace game

TARMAQ_REGISTER_COMPONENT(game::TrafficPaint);
