/*
 * Checks the preferences file on disk and the desktop plugin that reads it by way of emulated Java
 * calls. The file tests write through one NativePreferences object and read through another, so
 * that a value counts only once it has reached the disk. They also cover a damaged file and a disk
 * that takes no more data. The plugin tests look classes up by name, call methods with an argument
 * list, and expect JavaException where a class or signature does not exist.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/sdk/DesktopPlugins.h"
#include "platform/sdk/NativePreferences.h"
#include "SdkFixture.h"
#include "support/FullDisk.h"

using namespace platform;

class NativePreferencesTest : public sdktest::SdkFixture {};

TEST_F(NativePreferencesTest, ValuesSurviveAReopen) {
    const auto file = NativePreferences::DefaultFile();
    {
        NativePreferences p(file);
        p.SetString("IABTCF_AddtlConsent", "1~2878");
        p.SetInt("IABTCF_gdprApplies", 1);
        p.SetString("gone", "x");
        // The removal has to reach the file as well, or the key would be back after the reopen.
        p.Remove("gone");
    }
    NativePreferences p(file);
    EXPECT_EQ(p.GetString("IABTCF_AddtlConsent"), "1~2878");
    EXPECT_EQ(p.GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_FALSE(p.Has("gone"));
    EXPECT_FALSE(p.GetInt("IABTCF_AddtlConsent"));  // a string is not an int
}

TEST_F(NativePreferencesTest, DamagedFileIsMovedAsideNotLost) {
    const auto file = NativePreferences::DefaultFile();
    // JSON cut off in the middle of a value, as an interrupted write would leave it.
    std::ofstream(file) << "{\"IABTCF_AddtlConsent\": \"1~28";
    // Has to exist before p, because the file is read, and the error logged, in the constructor.
    LogCapture log;
    NativePreferences p(file);
    EXPECT_FALSE(p.Has("IABTCF_AddtlConsent"));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_FALSE(std::filesystem::exists(file));  // kept aside (SettingsFileTest reads it back)
    p.SetString("k", "v");  // the fresh file works
    // Read by a second object while p is still alive: the write went to the file at once and did
    // not wait for a destructor.
    EXPECT_EQ(NativePreferences(file).GetString("k"), "v");
}

// On a full disk a write must not leave an empty file behind and say
// nothing: the file keeps what it held, one line says why, and the values
// reach the disk with the first write that can be made.
TEST_F(NativePreferencesTest, AWriteThatCannotBeMadeLeavesTheFileAsItWas) {
    const auto file = NativePreferences::DefaultFile();
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing file" : "fresh data folder");
        sdktest::RemoveServiceFiles();
        if (existing) NativePreferences(file).SetString("IABTCF_gdprApplies", "kept");
        // A missing file reads as an empty string here, so the check of exists below is what tells
        // no file from an empty one.
        const std::string before = [&] {
            std::ifstream in(file);
            return std::string((std::istreambuf_iterator<char>(in)), {});
        }();

        // Opened while the disk still has room, so that only the two writes in the block below can
        // fail.
        NativePreferences p(file);
        LogCapture log;
        {
            testing_support::FullDisk full;
            p.SetString("IABTCF_TCString", "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA");
            p.SetInt("IABTCF_CmpSdkID", 300);
        }
        EXPECT_EQ(std::filesystem::exists(file), existing);
        std::ifstream in(file);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), before);
        // Two writes failed but one line is logged: the error is not repeated for each change.
        ASSERT_EQ(log.CountErrors(), 1);
        EXPECT_EQ(log.Lines()[0].text, "Native preferences " + file.string() +
                                           ": cannot write the file (write: File too large); changes are kept "
                                           "for this session only");
        // Memory keeps the value that could not be written.
        EXPECT_EQ(p.GetInt("IABTCF_CmpSdkID"), 300);

        // The first write after the disk has room again. It carries the two earlier values along
        // with its own, and in the second case it replaces the string under this key with an int.
        p.SetInt("IABTCF_gdprApplies", 1);
        NativePreferences reread(file);
        EXPECT_EQ(reread.GetString("IABTCF_TCString"), "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA");
        EXPECT_EQ(reread.GetInt("IABTCF_CmpSdkID"), 300);
        EXPECT_EQ(reread.GetInt("IABTCF_gdprApplies"), 1);
    }
}

TEST_F(NativePreferencesTest, MissingClassThrowsWithItsCause) {
    AndroidPlugins plugins;
    try {
        plugins.FindClass("com.example.Nothing");
        FAIL() << "expected an exception";
    } catch (const JavaException& e) {
        // The exception may wrap others, so the innermost one is compared, which names the missing
        // class.
        EXPECT_EQ(e.Innermost().ToString(), "java.lang.ClassNotFoundException: com.example.Nothing");
        EXPECT_FALSE(e.stackTrace().empty());
    }
    // A lookup that fails is counted too.
    EXPECT_EQ(plugins.LookupCount("com.example.Nothing"), 1);
}

TEST_F(NativePreferencesTest, DesktopPluginReadsThePreferencesFile) {
    services().nativePreferences().SetString("IABTCF_AddtlConsent", "1~2878.89");
    services().nativePreferences().SetInt("IABTCF_gdprApplies", 1);
    AndroidPlugins& plugins = services().plugins();
    auto plugin = std::get<JavaRef>(plugins.FindClass(kPreferencesPluginClass)->CallStatic("instance", {}));
    auto activity = std::get<JavaRef>(plugins.FindClass(kEnginePlayerClass)->GetStatic("currentActivity"));
    ASSERT_TRUE(plugin && activity);

    // Puts the activity in front of the key and the default, the three arguments that the plugin's
    // getters take.
    auto call = [&](const char* method, JavaValue key, JavaValue def) {
        const std::array<JavaValue, 3> args{activity, std::move(key), std::move(def)};
        return plugin->Call(method, args);
    };
    EXPECT_EQ(std::get<std::string>(call("GetString", std::string("IABTCF_AddtlConsent"), std::string(""))),
              "1~2878.89");
    EXPECT_EQ(std::get<std::string>(call("GetString", std::string("never"), std::string("dflt"))), "dflt");
    EXPECT_EQ(std::get<int>(call("GetInt", std::string("IABTCF_gdprApplies"), 7)), 1);
    // A key that is not there gives back the caller's default, here 7, without an exception.
    EXPECT_EQ(std::get<int>(call("GetInt", std::string("never"), 7)), 7);
    // Arguments are matched by type: an int as the default of GetString fits no method.
    EXPECT_THROW(call("GetString", std::string("k"), 3), JavaException);  // wrong signature
    EXPECT_THROW(call("Remove", std::string("k"), std::string("")), JavaException);
}

TEST_F(NativePreferencesTest, PluginCanBeLeftOut) {
    settings().androidPlugin = false;
    EXPECT_THROW(services().plugins().FindClass(kPreferencesPluginClass), JavaException);
    // The setting removes the preferences plugin alone, and the engine's own class can still be
    // found.
    EXPECT_NO_THROW(services().plugins().FindClass(kEnginePlayerClass));
}
