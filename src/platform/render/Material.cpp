/*
 * Reads and writes a material's authored fields, with the texture stored as a name. On reading,
 * that name is looked up among the built-in procedural textures.
 */
#include "platform/render/Material.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
std::shared_ptr<Texture> TextureByName(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name == "White") return Textures::White();
    if (name == "SoftCircle") return Textures::SoftCircle();
    if (name == "ShadowBlob") return Textures::ShadowBlob();
    if (name == "ArrowStripes") return Textures::ArrowStripes();
    if (name == "DollarNote") return Textures::DollarNote();
    if (name == "Checker") return Textures::Checker(Color(1.f), Color(0.8f, 0.8f, 0.8f, 1.f));
    Log::Error("material texture '{}' is not a known texture", name);
    return nullptr;
}
}  // namespace

void Material::Reflect(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("color", color);
    v.Field("texture", textureName);
    v.Field("textureOffset", textureOffset);
    v.Field("textureScale", textureScale);
    v.Field("emissive", emissive);
    v.Field("transparent", transparent);
    v.Field("additive", additive);
    v.Field("doubleSided", doubleSided);
    // Runs after the name field has been read. An empty name leaves a texture set from code in
    // place, while an unknown one logs an error and clears it.
    if (v.reading() && !textureName.empty()) texture = TextureByName(textureName);
}

}  // namespace platform
