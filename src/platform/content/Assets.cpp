/*
 * Keeps two tables, one of factories by type name and one of loaded assets by content name, and
 * builds an asset the first time its name is asked for. Load reads the document, picks the factory
 * by its "type", fills the fields and then calls OnLoaded.
 */
#include "platform/content/Assets.h"

#include <map>

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {
// A local static, because registrations run from static initialisers in other source files, whose
// order is not fixed.
std::map<std::string, Assets::Factory, std::less<>>& Types() {
    static std::map<std::string, Assets::Factory, std::less<>> types;
    return types;
}
std::map<std::string, std::shared_ptr<Asset>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
    return cache;
}
}  // namespace

bool Assets::Register(std::string_view type, Factory f) {
    return Types().emplace(std::string(type), std::move(f)).second;
}

std::shared_ptr<Asset> Assets::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // A broken asset is reported once, not on every ask.
    cache.emplace(std::string(name), nullptr);
    auto path = Content::PathOf(name);
    if (!path) return nullptr;
    const std::string file = std::string(name) + ".json";
    auto doc = Content::Read(*path);
    if (!doc) return nullptr;
    auto type = doc->find("type");
    if (!doc->is_object() || type == doc->end() || !type->is_string()) {
        Log::Error("{}: /type: an asset needs a \"type\"", file);
        return nullptr;
    }
    auto t = Types().find(type->get<std::string>());
    if (t == Types().end()) {
        Log::Error("{}: /type: unknown asset type \"{}\"", file, type->get<std::string>());
        return nullptr;
    }
    std::shared_ptr<Asset> asset = t->second();
    asset->assetName_ = std::string(name);
    // Fill's result is not used: an asset with bad fields is still cached and returned.
    Content::Fill(*asset, *doc, file);
    asset->OnLoaded();
    // Replaces the null placeholder last, so an asset that asks for its own name while loading
    // gets null instead of recursing.
    cache[std::string(name)] = asset;
    return asset;
}

void Assets::Forget(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) cache.erase(it);
}

void Assets::ClearCache() { Cache().clear(); }

}  // namespace platform
