// The preferences plug-in as the phone build reaches it: the app's own Java
// classes (android/app/src/main/java) in a desktop JVM, with stand-ins of the
// few Android classes they use (jni/), called over the JNI bridge from
// KS::Utils::PlayerPrefsNative.
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <string>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/AndroidServices.h"
#include "platform/sdk/JniPlugins.h"

using namespace platform;
using KS::Utils::PlayerPrefsNative;

namespace {

// Dotted, as the plug-in registry takes class names. Direct JNI calls need the same name with
// slashes.
constexpr const char* kFixtureClass = "org.tarmaq.test.Fixture";

// One VM for the process (a process can start only one), with the test's classes.
JavaVM* Vm() {
    // The initialiser runs once, on the first call. If the start fails, the null is kept and later
    // calls return it without trying again.
    static JavaVM* vm = [] {
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // Both option strings are named locals because JavaVMOption holds bare pointers, which
        // must stay valid until JNI_CreateJavaVM has read them.
        std::string classPath = std::string("-Djava.class.path=") + TARMAQ_JNI_CLASSES;
        std::string noSignals = "-Xrs";  // the test's own signal handling stays as it is
        JavaVMOption options[2] = {{classPath.data(), nullptr}, {noSignals.data(), nullptr}};
        // The 2 has to match the number of options. JNI_FALSE means that an option the VM doesn't
        // know makes the start fail and isn't skipped.
        JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
        return JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) == JNI_OK ? created : nullptr;
    }();
    return vm;
}

JNIEnv* Env() {
    // Stays null if the calling thread isn't attached to the VM. The thread that created the VM is
    // attached, so the tests have to run on it. Vm() must not be null here, which SetUp checks
    // first.
    JNIEnv* env = nullptr;
    Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// What TarmaqActivity does at start: Player.currentActivity = the activity (or null).
void SetCurrentActivity(bool present) {
    JNIEnv* env = Env();
    // Called with no Java code on the stack, FindClass uses the system class loader, which sees
    // the class path given when the VM was started.
    jclass fixture = env->FindClass("org/tarmaq/test/Fixture");
    jobject activity = present ? env->CallStaticObjectMethod(
                                     fixture, env->GetStaticMethodID(fixture, "newActivity", "()Landroid/app/Activity;"))
                               : nullptr;
    jclass player = env->FindClass("org/tarmaq/engine/Player");
    env->SetStaticObjectField(player, env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"),
                              activity);
    // Catches a Java exception left by the calls above. The ASSERT leaves only this function, so
    // the calling test carries on after a failure.
    ASSERT_FALSE(env->ExceptionCheck());
}

class PlayerPrefsNativeJniTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Must come before Env(), which uses the pointer without a check.
        ASSERT_NE(Vm(), nullptr) << "the JVM did not start";
        JNIEnv* env = Env();
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        jobject loader = env->CallStaticObjectMethod(
            loaderClass, env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;"));
        // As the phone's start-up does: every class comes from the app's loader.
        InstallAndroidServices(services(), JniResolver(Vm(), loader));
        // The thread never returns to Java, so the VM wouldn't free this local reference by itself
        // between tests.
        env->DeleteLocalRef(loader);
        // Looked up through the registry, so it has to follow the installation of the resolver
        // above.
        fixture_ = services().plugins().FindClass(kFixtureClass);
        // The VM and its static Java state outlive each test, so values stored by an earlier one
        // must be cleared first.
        fixture_->CallStatic("clear", {});
        SetCurrentActivity(true);
    }
    void Put(const std::string& key, const JavaValue& value) {
        const JavaValue args[] = {key, value};
        fixture_->CallStatic("put", args);
    }

    std::shared_ptr<JavaClass> fixture_;
};

}  // namespace

TEST_F(PlayerPrefsNativeJniTest, ValuesComeFromTheAppsSharedPreferences) {
    Put("IABTCF_AddtlConsent", "1~2878.89");
    Put("IABTCF_gdprApplies", 1);
    Put("IABTCF_PolicyVersion", "4");  // an int kept as text by another SDK
    // The desktop file is not what the phone reads.
    services().nativePreferences().SetString("IABTCF_AddtlConsent", "desktop");
    // Starts after the Put calls, so the errors counted below can only come from the reads.
    LogCapture log;
    EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", ""), "1~2878.89");
    EXPECT_EQ(PlayerPrefsNative::GetString("never_stored", "fallback"), "fallback");
    // Stored as an int, yet readable as text. The reverse holds for the policy version, where the
    // text "4" comes back as the int 4.
    EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_gdprApplies", ""), "1");
    EXPECT_EQ(PlayerPrefsNative::GetInt("IABTCF_gdprApplies", 0), 1);
    EXPECT_EQ(PlayerPrefsNative::GetInt("IABTCF_PolicyVersion", 0), 4);
    EXPECT_EQ(PlayerPrefsNative::GetInt("IABTCF_AddtlConsent", -1), -1);  // not a number
    EXPECT_EQ(PlayerPrefsNative::GetInt("never_stored_int", -42), -42);
    // Missing keys and text that isn't a number lead to the default without an error line.
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_TRUE(log.Has("SharePref IABTCF_AddtlConsent : 1~2878.89"));
    EXPECT_TRUE(log.Has("SharePref IABTCF_PolicyVersion : 4"));
    // Seven reads, but one class lookup: the plug-in class is kept after the first.
    EXPECT_EQ(services().plugins().LookupCount(kPreferencesPluginClass), 1);
}

TEST_F(PlayerPrefsNativeJniTest, BeforeTheActivityIsSetTheDefaultComesBackAndTheActivityIsAskedForAgain) {
    SetCurrentActivity(false);
    Put("k", "stored");
    LogCapture log;
    // The value is stored, but without an activity the preferences can't be reached. The null
    // isn't remembered, so the same call succeeds once the activity is set.
    EXPECT_EQ(PlayerPrefsNative::GetString("k", "d"), "d");
    EXPECT_TRUE(log.Has("remainMemory nullllll"));
    SetCurrentActivity(true);
    EXPECT_EQ(PlayerPrefsNative::GetString("k", "d"), "stored");
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(PlayerPrefsNativeJniTest, TheBridgePicksOverloadsByArgumentAndThrowsJavasExceptions) {
    std::shared_ptr<JavaClass> integer = services().plugins().FindClass("java.lang.Integer");
    const JavaValue five[] = {5}, twelve[] = {std::string("12")}, notANumber[] = {std::string("x")};
    // Integer has valueOf(int) and valueOf(String). The int 5 selects the first and the text "12"
    // the second, which parses it, and both results come back as a plain int.
    EXPECT_EQ(std::get<int>(integer->CallStatic("valueOf", five)), 5);
    EXPECT_EQ(std::get<int>(integer->CallStatic("valueOf", twelve)), 12);
    EXPECT_EQ(std::get<int>(integer->GetStatic("MAX_VALUE")), 2147483647);

    struct Case {
        const char* what;
        std::function<void()> call;
        const char* javaClass;
        const char* message;
        const char* innermost;
    };
    const JavaValue why[] = {std::string("broken")};
    // Innermost differs from the thrown class only in the case with a cause. An exception without
    // one is its own innermost.
    const Case cases[] = {
        {"a Java exception", [&] { integer->CallStatic("parseInt", notANumber); }, "java.lang.NumberFormatException",
         "For input string: \"x\"", "java.lang.NumberFormatException"},
        {"with a cause", [&] { fixture_->CallStatic("fail", why); }, "java.lang.IllegalStateException", "broken",
         "java.io.IOException"},
        {"no such method", [&] { integer->CallStatic("noSuchMethod", {}); }, "java.lang.NoSuchMethodError",
         "no method \"noSuchMethod\" in class java.lang.Integer", "java.lang.NoSuchMethodError"},
        {"no such field", [&] { integer->GetStatic("NO_SUCH_FIELD"); }, "java.lang.NoSuchFieldError",
         "no field \"NO_SUCH_FIELD\" in class java.lang.Integer", "java.lang.NoSuchFieldError"},
        {"no such class", [&] { services().plugins().FindClass("org.tarmaq.test.NotInTheApp"); },
         "java.lang.ClassNotFoundException", "org.tarmaq.test.NotInTheApp", "java.lang.ClassNotFoundException"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // A call that returns normally is a failure too. Without this line, such a case would
            // pass unnoticed.
            ADD_FAILURE() << c.what << ": nothing thrown";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << c.what;
            EXPECT_EQ(e.message(), c.message) << c.what;
            EXPECT_EQ(e.Innermost().javaClass(), c.innermost) << c.what;
        }
    }
    // The pending exception was taken off the thread: Java calls go on.
    EXPECT_EQ(std::get<int>(integer->CallStatic("valueOf", five)), 5);
}

TEST_F(PlayerPrefsNativeJniTest, AJavaExceptionInThePlugInIsLoggedWithItsDeepestCauseAndTheDefaultReturned) {
    // From here on opening the preferences throws an IOException in Java. Both reads must turn it
    // into their default and not let it reach the game.
    fixture_->CallStatic("breakPreferences", {});
    LogCapture log;
    EXPECT_EQ(PlayerPrefsNative::GetString("k", "d"), "d");
    EXPECT_EQ(PlayerPrefsNative::GetInt("k", 7), 7);
    // One error for each read. The check is fatal because both lines are indexed below.
    ASSERT_EQ(log.CountErrors(), 2);
    EXPECT_TRUE(log.Lines()[0].text.starts_with("PlayerPrefsNative GetString is error: java.io.IOException: disk\n"))
        << log.Lines()[0].text;
    // The Java stack trace follows the first line of the message, so the log shows where in the
    // plug-in's calls the exception arose.
    EXPECT_NE(log.Lines()[0].text.find("at android.content.Context.getSharedPreferences"), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_TRUE(log.Lines()[1].text.starts_with("PlayerPrefsNative GetInt is error: java.io.IOException: disk"));
}
