/*
 * Looks sprites up in one table for the whole program, which starts empty and takes in a built-in
 * texture the first time its name is asked for.
 */
#include "platform/ui/Sprites.h"

#include <map>

#include "platform/render/Texture.h"

namespace platform {

namespace {
std::map<std::string, Sprite, std::less<>>& Table() {
    static std::map<std::string, Sprite, std::less<>> table;
    return table;
}

std::shared_ptr<Texture> Builtin(std::string_view name) {
    if (name == "White") return Textures::White();
    if (name == "SoftCircle") return Textures::SoftCircle();
    if (name == "ArrowStripes") return Textures::ArrowStripes();
    if (name == "DollarNote") return Textures::DollarNote();
    if (name == "Checker") return Textures::Checker(Color(1.f), Color(0.8f, 0.8f, 0.8f, 1.f));
    return nullptr;
}
}  // namespace

float Sprite::aspect() const {
    if (!texture || texture->height() <= 0) return 1.f;
    // The span may run backwards in a flipped picture, hence abs. A 200 x 100 texture with u from
    // 0 to 0.5 and the full v gives 100 / 100 = 1.
    const float du = std::abs(uv.z - uv.x), dv = std::abs(uv.w - uv.y);
    const float w = float(texture->width()) * (du > 0.f ? du : 1.f);
    const float h = float(texture->height()) * (dv > 0.f ? dv : 1.f);
    return h > 0.f ? w / h : 1.f;
}

void Sprites::Register(std::string name, std::shared_ptr<Texture> texture, const Vec4& uv) {
    // Registering a name again overwrites the entry in place, so a pointer Find gave out earlier
    // shows the new picture.
    Table()[std::move(name)] = Sprite{std::move(texture), uv};
}

const Sprite* Sprites::Find(std::string_view name) {
    auto& t = Table();
    // A registered sprite hides a built-in of the same name.
    if (auto it = t.find(name); it != t.end()) return &it->second;
    if (auto tex = Builtin(name)) {
        auto [it, ok] = t.emplace(std::string(name), Sprite{std::move(tex), Vec4(0.f, 0.f, 1.f, 1.f)});
        return &it->second;
    }
    return nullptr;
}

void Sprites::Remove(std::string_view name) {
    auto& t = Table();
    // A built-in name that is removed comes back at the next Find.
    if (auto it = t.find(name); it != t.end()) t.erase(it);
}

}  // namespace platform
