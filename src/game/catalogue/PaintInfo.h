#pragma once
#include <vector>

#include "game/catalogue/NamedColor.h"
#include "game/catalogue/PersistantInfo.h"

namespace game {

// A paint for one car: the colours of its named materials.
class PaintInfo : public PersistantInfo {
public:
    std::vector<NamedColor> namedColors;

    void Reflect(platform::FieldVisitor& v) override {
        PersistantInfo::Reflect(v);
        v.Field("namedColors", namedColors);
    }
};

}  // namespace game
