/*
 * Reads one string or int by calling a Java plug-in method by name, and gives back the caller's
 * default when a handle is missing, the answer has another type or an exception is thrown. Both
 * getters go through the template Get, which looks up the plug-in instance and the current
 * activity on first use and keeps them in static handles shared by all calls until ResetHandles
 * drops them.
 */
#include "game/services/PlayerPrefsNative.h"

#include <array>
#include <exception>

#include "platform/core/Log.h"
#include "platform/sdk/Services.h"

namespace KS::Utils {
namespace {

// A value that holds no object gives null, which Get then treats as a missing handle.
platform::JavaRef AsObject(const platform::JavaValue& v) {
    auto* ref = std::get_if<platform::JavaRef>(&v);
    return ref ? *ref : nullptr;
}

std::string Text(const std::string& v) { return v; }
std::string Text(int v) { return std::to_string(v); }

// The answer must hold exactly T. Nothing is converted, so a string answer to GetInt yields the
// fallback.
template <class T>
T Unbox(const platform::JavaValue& v, const T& fallback) {
    if (auto* t = std::get_if<T>(&v)) return *t;
    return fallback;
}

}  // namespace

template <class T>
T PlayerPrefsNative::Get(const char* method, const std::string& key, const T& valueDefault) {
    platform::AndroidPlugins& plugins = platform::Services::Get().plugins();
    try {
        if (!_apiInstance) {
            if (!_apiClass) _apiClass = plugins.FindClass(platform::kPreferencesPluginClass);
            _apiInstance = AsObject(_apiClass->CallStatic("instance", {}));
        }
        if (!_currentActivity)
            _currentActivity = AsObject(plugins.FindClass(platform::kEnginePlayerClass)->GetStatic("currentActivity"));
        if (_apiInstance && _currentActivity) {
            const std::array<platform::JavaValue, 3> args{_currentActivity, key, valueDefault};
            const T result = Unbox(_apiInstance->Call(method, args), valueDefault);
            platform::Log::Info("SharePref {} : {}", key, Text(result));
            return result;
        }
        // A handle that came back null stays null in its static, so the next call looks it up
        // again.
        platform::Log::Info("remainMemory nullllll");
        return valueDefault;
    } catch (const platform::JavaException& e) {
        platform::Log::Error("PlayerPrefsNative {} is error: {}\n{}", method, e.Innermost().ToString(), e.stackTrace());
    } catch (const std::exception& e) {
        platform::Log::Error("PlayerPrefsNative {} is error: {}\n{}", method, e.what(), "");
    }
    return valueDefault;
}

std::string PlayerPrefsNative::GetString(const std::string& key, const std::string& valueDefault) {
    return Get<std::string>("GetString", key, valueDefault);
}

int PlayerPrefsNative::GetInt(const std::string& key, int valueDefault) { return Get<int>("GetInt", key, valueDefault); }

void PlayerPrefsNative::ResetHandles() {
    _apiClass.reset();
    _apiInstance.reset();
    _currentActivity.reset();
}

}  // namespace KS::Utils
