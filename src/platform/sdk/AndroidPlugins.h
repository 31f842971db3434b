#pragma once
// Android plug-ins reached by Java class name, as the game reaches them on a
// phone: find a class, call its static methods or read its static fields,
// call methods of the objects they return. A class that is not installed
// throws a JavaException, as the Java bridge does.
//
// Classes come from the registry's resolver, which the platform's start-up
// sets: on a phone the app's own Java classes over JNI (JniPlugins.h), on
// the desktop the stand-ins of DesktopPlugins.h. Classes registered by name
// come first (a test's stand-in, a class built in C++).
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class JavaObject;
using JavaRef = std::shared_ptr<JavaObject>;
// A Java value: null, a boxed int, a string or an object.
using JavaValue = std::variant<std::monostate, int, std::string, JavaRef>;

// A Java exception with its chain of causes.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, std::string message, std::string stackTrace,
                  std::shared_ptr<JavaException> cause = nullptr);
    const std::string& javaClass() const { return javaClass_; }
    const std::string& message() const { return message_; }
    const std::string& stackTrace() const { return stackTrace_; }
    const JavaException* cause() const { return cause_.get(); }
    // The deepest cause (this one when there is none).
    const JavaException& Innermost() const;
    // "java.lang.ClassNotFoundException: com.example.Thing"
    std::string ToString() const;

private:
    std::string javaClass_, message_, stackTrace_;
    std::shared_ptr<JavaException> cause_;
};

class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual std::string_view ClassName() const = 0;
    // Throws JavaException for a method it does not have or wrong arguments.
    virtual JavaValue Call(std::string_view method, std::span<const JavaValue> args);
};

class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual std::string_view Name() const = 0;
    virtual JavaValue CallStatic(std::string_view method, std::span<const JavaValue> args);
    virtual JavaValue GetStatic(std::string_view field);
};

// The engine's Android player class; its static field "currentActivity" is
// the running activity.
inline constexpr const char* kEnginePlayerClass = "org.tarmaq.engine.Player";
// The makers' preferences plug-in: static "instance"; methods
// "GetString"(activity, key, default) and "GetInt"(activity, key, boxed default).
inline constexpr const char* kPreferencesPluginClass = "com.kestrova.utility.PlayerPrefsNativeAndroid";

// Throws the NoSuchMethodError/NoSuchFieldError the bridge would.
[[noreturn]] void ThrowNoSuchMember(std::string_view kind, std::string_view owner, std::string_view member);

class AndroidPlugins {
public:
    using Factory = std::function<std::shared_ptr<JavaClass>()>;
    // Finds a class by its Java name: null when there is none, or throws the
    // JavaException the platform's own lookup threw.
    using Resolver = std::function<std::shared_ptr<JavaClass>(std::string_view className)>;

    // Where classes that are not registered come from; an empty resolver
    // finds none.
    void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }
    bool HasResolver() const { return static_cast<bool>(resolver_); }

    void Register(std::string className, Factory factory);
    void Unregister(std::string_view className);
    // Registered by name (a resolver may still find a class that is not).
    bool Has(std::string_view className) const;

    // A handle to the class, registered or resolved; throws JavaException
    // (ClassNotFoundException) when there is none.
    std::shared_ptr<JavaClass> FindClass(std::string_view className);
    // How many times FindClass was asked for this class.
    int LookupCount(std::string_view className) const;

private:
    Resolver resolver_;
    std::map<std::string, Factory, std::less<>> classes_;
    std::map<std::string, int, std::less<>> lookups_;
};

}  // namespace platform
