// The stand-ins' settings files and --service overrides: whatever the bytes,
// a file is used or kept aside with one error, and an override is taken or
// refused; nothing crashes and the settings can be written afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/sdk/NativePreferences.h"
#include "platform/sdk/ServiceSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::fs::path dir = platform::Paths::DataDir();

    fuzz::WriteFile(dir / "native_prefs.json", text);
    {
        platform::NativePreferences prefs(dir / "native_prefs.json");
        (void)prefs.GetString("IABTCF_AddtlConsent");
        (void)prefs.GetInt("IABTCF_gdprApplies");
        prefs.SetInt("IABTCF_gdprApplies", 1);
    }

    fuzz::WriteFile(dir / "services.json", text);
    platform::ServiceSettings settings;
    settings.LoadFile(dir / "services.json");
    (void)settings.ToJson().dump();

    // The same bytes as one --service KEY=VALUE.
    const size_t eq = text.find('=');
    if (eq != std::string_view::npos) (void)settings.ApplyOverride(text.substr(0, eq), text.substr(eq + 1));

    fuzz::RemoveStartingWith(dir, "native_prefs.json");
    fuzz::RemoveStartingWith(dir, "services.json");
    return 0;
}
