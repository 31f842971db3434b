#pragma once
// Values the Android side of the app keeps in its shared preferences, which
// the engine's settings store does not see (the consent form's TCF strings).
// Read through the makers' plug-in; no failure reaches the caller.
#include <memory>
#include <string>

#include "platform/sdk/AndroidPlugins.h"

namespace KS::Utils {

class PlayerPrefsNative {
public:
    static std::string GetString(const std::string& key, const std::string& valueDefault);
    static int GetInt(const std::string& key, int valueDefault);

    // Forgets the cached handles, as a new run of the app would.
    static void ResetHandles();

private:
    template <class T>
    static T Get(const char* method, const std::string& key, const T& valueDefault);

    static inline std::shared_ptr<platform::JavaClass> _apiClass;
    static inline platform::JavaRef _apiInstance;
    static inline platform::JavaRef _currentActivity;
};

}  // namespace KS::Utils
