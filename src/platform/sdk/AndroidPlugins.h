#pragma once
// Android plug-ins reached by Java class name, as the game reaches them on a
// phone: find a class, call its static methods or read its static fields,
// call methods of the objects they return. A class that is not installed
// throws a JavaException, as the Java bridge does.
//
// The desktop build installs its own plug-ins (DesktopPlugins.h).
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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

// Throws the NoSuchMethodError/NoSuchFieldError the bridge would.
[[noreturn]] void ThrowNoSuchMember(std::string_view kind, std::string_view owner, std::string_view member);

class AndroidPlugins {
public:
    using Factory = std::function<std::shared_ptr<JavaClass>()>;

    void Register(std::string className, Factory factory);
    void Unregister(std::string_view className);
    bool Has(std::string_view className) const;

    // A handle to the class; throws JavaException (ClassNotFoundException)
    // when it is not installed.
    std::shared_ptr<JavaClass> FindClass(std::string_view className);
    // How many times FindClass was asked for this class.
    int LookupCount(std::string_view className) const;

private:
    std::map<std::string, Factory, std::less<>> classes_;
    std::map<std::string, int, std::less<>> lookups_;
};

}  // namespace platform
