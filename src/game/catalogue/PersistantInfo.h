#pragma once
// Base of every catalogue record: what is sold, its name, price and picture.
#include <string>

#include "platform/content/FieldVisitor.h"

namespace game {

class PersistantInfo {
public:
    virtual ~PersistantInfo() = default;

    int id = 0;
    std::string moduleName = "name xx";
    int price = 99;
    // Name of the card and detail-panel picture.
    std::string activePreview;

    // In memory here; records whose ownership is saved override it.
    virtual bool IsUnlocked() const { return isUnlocked_; }
    virtual void SetIsUnlocked(bool value) { isUnlocked_ = value; }

    virtual void Reflect(platform::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("moduleName", moduleName);
        v.Field("price", price);
        v.Field("activePreview", activePreview);
    }

private:
    bool isUnlocked_ = false;
};

}  // namespace game
