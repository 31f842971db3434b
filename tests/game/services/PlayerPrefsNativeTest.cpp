/*
 * Tests the static readers of PlayerPrefsNative, which fetch values through a Java-style plug-in
 * and log each result. When the plug-in cannot be reached, the caller gets its default back
 * together with a log line. Handles to the plug-in are kept between calls once found, while a
 * missing one is looked up again next time. The tests count lookups and compare log lines in
 * order, so a change in caching or wording shows up here.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/DesktopPlugins.h"

using namespace platform;
using KS::Utils::PlayerPrefsNative;

class PlayerPrefsNativeTest : public adstest::AdsFixture {};

TEST_F(PlayerPrefsNativeTest, MissingPluginLogsOnEveryCallAndReturnsTheDefault) {
    settings().androidPlugin = false;
    LogCapture log;
    EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", ""), "");
    EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", "d"), "d");
    EXPECT_EQ(PlayerPrefsNative::GetInt("IABTCF_gdprApplies", 5), 5);
    ASSERT_EQ(log.CountErrors(), 3);
    EXPECT_EQ(log.Lines()[0].text,
              "PlayerPrefsNative GetString is error: java.lang.ClassNotFoundException: "
              "com.kestrova.utility.PlayerPrefsNativeAndroid\n\tat org.tarmaq.engine.JavaBridge.findClass(Native Method)");
    EXPECT_TRUE(log.Lines()[2].text.starts_with("PlayerPrefsNative GetInt is error: java.lang.ClassNotFoundException"));
    // Three calls make three lookups: a failed lookup is not remembered, so a plug-in that turns
    // up later could still be found.
    EXPECT_EQ(services().plugins().LookupCount(kPreferencesPluginClass), 3);
}

TEST_F(PlayerPrefsNativeTest, StoredAndNeverStoredKeys) {
    services().nativePreferences().SetString("IABTCF_AddtlConsent", "1~2878.89");
    services().nativePreferences().SetInt("IABTCF_gdprApplies", 1);
    LogCapture log;
    EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", ""), "1~2878.89");
    EXPECT_EQ(PlayerPrefsNative::GetString("never_stored", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefsNative::GetInt("IABTCF_gdprApplies", 0), 1);
    EXPECT_EQ(PlayerPrefsNative::GetInt("never_stored_int", -42), -42);
    // Defaults are logged in the same form as stored values and not as errors, so the log alone
    // does not tell the two apart.
    const std::vector<std::string> expected{"SharePref IABTCF_AddtlConsent : 1~2878.89",
                                            "SharePref never_stored : fallback", "SharePref IABTCF_gdprApplies : 1",
                                            "SharePref never_stored_int : -42"};
    // Fatal on purpose, because the loop indexes the log by the expected size.
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
        EXPECT_FALSE(log.Lines()[i].error);
    }
}

TEST_F(PlayerPrefsNativeTest, HandlesAreLookedUpOnceAndReused) {
    for (int i = 0; i < 3; ++i) PlayerPrefsNative::GetString("k", "");
    // GetInt shares the handles that GetString found: four calls in all, but one lookup for each
    // class.
    PlayerPrefsNative::GetInt("k", 0);
    EXPECT_EQ(services().plugins().LookupCount(kPreferencesPluginClass), 1);
    EXPECT_EQ(services().plugins().LookupCount(kEnginePlayerClass), 1);
}

namespace {

// A plug-in whose instance is not there on the first ask.
class ShyPluginClass : public JavaClass {
public:
    struct Object : JavaObject {
        std::string_view ClassName() const override { return kPreferencesPluginClass; }
        // Hands back the third argument, which is the caller's default, so "d2" returned proves
        // that the call went through the object. Calls must pass at least three arguments.
        JavaValue Call(std::string_view, std::span<const JavaValue> args) override { return args[2]; }
    };
    explicit ShyPluginClass(int& asks) : asks_(asks) {}
    std::string_view Name() const override { return kPreferencesPluginClass; }
    // Only "instance" is special. The first ask yields an empty value in place of an object, later
    // asks yield a new object, and other methods go to the base class.
    JavaValue CallStatic(std::string_view method, std::span<const JavaValue> args) override {
        if (method != "instance") return JavaClass::CallStatic(method, args);
        if (++asks_ == 1) return std::monostate{};
        return std::make_shared<Object>();
    }

private:
    // Refers to the test's own counter, so the test can read it after handing the class over. The
    // counter must outlive this object.
    int& asks_;
};

}  // namespace

TEST_F(PlayerPrefsNativeTest, AnAbsentHandleIsAskedForAgain) {
    int asks = 0;
    // Must be registered before the first read, since the class handle is kept from then on.
    services().plugins().Register(kPreferencesPluginClass, [&] { return std::make_shared<ShyPluginClass>(asks); });
    LogCapture log;
    EXPECT_EQ(PlayerPrefsNative::GetString("k", "d1"), "d1");
    EXPECT_TRUE(log.Has("remainMemory nullllll"));
    EXPECT_EQ(PlayerPrefsNative::GetString("k", "d2"), "d2");
    EXPECT_TRUE(log.Has("SharePref k : d2"));
    PlayerPrefsNative::GetString("k", "d3");
    // The first read finds no object and falls back to "d1", the second asks again and gets one,
    // and the third reuses it: two asks for three reads.
    EXPECT_EQ(asks, 2);
    EXPECT_EQ(services().plugins().LookupCount(kPreferencesPluginClass), 1);  // the class handle was kept
}
