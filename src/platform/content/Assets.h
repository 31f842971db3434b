#pragma once
// Asset documents: JSON files under content/ whose fields fill a registered
// asset type, e.g. content/catalogue/CarInforMonitor.json:
//   { "type": "CarInforMonitor", "cars": [ ... ] }
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class FieldVisitor;

class Asset {
public:
    virtual ~Asset() = default;
    virtual const char* TypeName() const = 0;
    virtual void Reflect(FieldVisitor&) {}
    // After the fields are read: check invariants, build lookups.
    virtual void OnLoaded() {}
    const std::string& assetName() const { return assetName_; }

private:
    friend class Assets;
    std::string assetName_;
};

class Assets {
public:
    using Factory = std::function<std::unique_ptr<Asset>()>;
    static bool Register(std::string_view type, Factory f);

    // Loads (once) content/<name>.json; null and an error line when missing,
    // broken, or of another type.
    template <class T>
    static std::shared_ptr<T> Get(std::string_view name) {
        return std::dynamic_pointer_cast<T>(Load(name));
    }
    static std::shared_ptr<Asset> Load(std::string_view name);
    // Forgets one name, loaded or failed, so the next Load reads its file again.
    static void Forget(std::string_view name);
    // Forget cached assets (tests that rewrite content).
    static void ClearCache();
};

}  // namespace platform

#define TARMAQ_ASSET(T) \
    const char* TypeName() const override { return #T; }
#define TARMAQ_CONCAT_INNER(a, b) a##b
#define TARMAQ_CONCAT(a, b) TARMAQ_CONCAT_INNER(a, b)
#define TARMAQ_REGISTER_ASSET(T)                                                         \
    static const bool TARMAQ_CONCAT(tarmaq_asset_reg_, __COUNTER__) =                    \
        ::platform::Assets::Register(::platform::ContentTypeName(#T), []() -> std::unique_ptr<::platform::Asset> { \
            return std::make_unique<T>();                                                \
        })

namespace platform {
// "game::CarInforMonitor" -> "CarInforMonitor"
constexpr std::string_view ContentTypeName(std::string_view full) {
    const size_t p = full.rfind("::");
    return p == std::string_view::npos ? full : full.substr(p + 2);
}
}  // namespace platform
