/*
 * Stands in for a few Java classes by implementing the bridge's C++ interfaces. A caller asks the
 * resolver for the player class, reads its current activity, then asks for the plug-in class,
 * takes its instance and passes the activity back as the first argument of each read. Reads end in
 * the shared preferences store. Names or arguments that do not match are handed to the base
 * classes.
 */
#include "platform/sdk/DesktopPlugins.h"

#include "platform/sdk/NativePreferences.h"

namespace platform {
namespace {

// Carries no behaviour: its C++ type is what IsActivity tests for.
class Activity : public JavaObject {
public:
    std::string_view ClassName() const override { return "org.tarmaq.engine.PlayerActivity"; }
};

class PlayerClass : public JavaClass {
public:
    std::string_view Name() const override { return kEnginePlayerClass; }
    JavaValue GetStatic(std::string_view field) override {
        if (field != "currentActivity") return JavaClass::GetStatic(field);
        // Made at the first request and kept, so repeated reads of the field give the same object.
        static const JavaRef activity = std::make_shared<Activity>();
        return activity;
    }
};

// False for another kind of value, for an empty reference and for an object of another class, so a
// caller must pass on what currentActivity gave it.
bool IsActivity(const JavaValue& v) {
    auto* ref = std::get_if<JavaRef>(&v);
    return ref && *ref && dynamic_cast<Activity*>(ref->get());
}

class PreferencesPlugin : public JavaObject {
public:
    explicit PreferencesPlugin(std::shared_ptr<NativePreferences> prefs) : prefs_(std::move(prefs)) {}
    std::string_view ClassName() const override { return kPreferencesPluginClass; }

    JavaValue Call(std::string_view method, std::span<const JavaValue> args) override {
        // Name, count and argument types must all match, much as a Java signature would; GetString
        // with an int default falls through to the base class.
        if (method == "GetString" && args.size() == 3 && IsActivity(args[0]) &&
            std::holds_alternative<std::string>(args[1]) && std::holds_alternative<std::string>(args[2])) {
            auto v = prefs_->GetString(std::get<std::string>(args[1]));
            // The caller's default is used when the store has no value under the key; a stored
            // empty string still counts as a value.
            return v ? *v : std::get<std::string>(args[2]);
        }
        if (method == "GetInt" && args.size() == 3 && IsActivity(args[0]) &&
            std::holds_alternative<std::string>(args[1]) && std::holds_alternative<int>(args[2])) {
            auto v = prefs_->GetInt(std::get<std::string>(args[1]));
            return v ? *v : std::get<int>(args[2]);
        }
        return JavaObject::Call(method, args);
    }

private:
    std::shared_ptr<NativePreferences> prefs_;
};

class PreferencesPluginClass : public JavaClass {
public:
    explicit PreferencesPluginClass(JavaRef instance) : instance_(std::move(instance)) {}
    std::string_view Name() const override { return kPreferencesPluginClass; }
    JavaValue CallStatic(std::string_view method, std::span<const JavaValue> args) override {
        if (method == "instance" && args.empty()) return instance_;
        return JavaClass::CallStatic(method, args);
    }

private:
    JavaRef instance_;
};

}  // namespace

AndroidPlugins::Resolver DesktopPluginResolver(std::shared_ptr<NativePreferences> prefs, bool withPreferencesPlugin) {
    // One plug-in object for the run, as the Java side keeps a singleton.
    JavaRef instance = withPreferencesPlugin ? std::make_shared<PreferencesPlugin>(std::move(prefs)) : nullptr;
    // Class objects are made anew at each lookup, but they share the captured plug-in. Without it
    // the name resolves to null, just like an unknown class.
    return [instance](std::string_view className) -> std::shared_ptr<JavaClass> {
        if (className == kEnginePlayerClass) return std::make_shared<PlayerClass>();
        if (instance && className == kPreferencesPluginClass) return std::make_shared<PreferencesPluginClass>(instance);
        return nullptr;
    };
}

void InstallDesktopPlugins(AndroidPlugins& plugins, std::shared_ptr<NativePreferences> prefs,
                           bool withPreferencesPlugin) {
    plugins.SetResolver(DesktopPluginResolver(std::move(prefs), withPreferencesPlugin));
}

}  // namespace platform
