#pragma once
// A block that takes a colour: when it first runs, its renderer (the one set,
// or the object's own) gets `blockColor` on its first material. Materials
// belong to their renderer, so the colour touches no other block.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class MeshRenderer;
}

namespace game {

class ColorBlock : public platform::Behaviour {
    TARMAQ_COMPONENT(ColorBlock)
public:
    platform::Color blockColor{1.f, 1.f, 1.f, 1.f};
    platform::Ref<platform::MeshRenderer> meshRenderer;

    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;
};

}  // namespace game
