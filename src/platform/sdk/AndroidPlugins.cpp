/*
 * Looks Java classes up by name and turns every miss into a JavaException. FindClass tries the
 * registered factories first and then the resolver, and counts each request on the way. The
 * handles it returns dispatch by member name, and the base versions of those calls end in
 * ThrowNoSuchMember, so an unknown member surfaces as a Java-style error.
 */
#include "platform/sdk/AndroidPlugins.h"

#include <spdlog/fmt/fmt.h>

namespace platform {

// The base class is initialised first, so it reads javaClass and message before the member
// initialisers move them away.
JavaException::JavaException(std::string javaClass, std::string message, std::string stackTrace,
                             std::shared_ptr<JavaException> cause)
    : std::runtime_error(javaClass + ": " + message),
      javaClass_(std::move(javaClass)),
      message_(std::move(message)),
      stackTrace_(std::move(stackTrace)),
      cause_(std::move(cause)) {}

const JavaException& JavaException::Innermost() const {
    const JavaException* e = this;
    while (e->cause_) e = e->cause_.get();
    return *e;
}

std::string JavaException::ToString() const { return javaClass_ + ": " + message_; }

// Any kind other than "field" is reported as a method.
void ThrowNoSuchMember(std::string_view kind, std::string_view owner, std::string_view member) {
    const std::string what = fmt::format("no {} \"{}\" in class {}", kind == "field" ? "field" : "method", member, owner);
    const std::string javaClass = kind == "field" ? "java.lang.NoSuchFieldError" : "java.lang.NoSuchMethodError";
    throw JavaException(javaClass, what, fmt::format("\tat {}.<bridge>(Native Method)", owner));
}

JavaValue JavaObject::Call(std::string_view method, std::span<const JavaValue>) {
    ThrowNoSuchMember("method", ClassName(), method);
}

JavaValue JavaClass::CallStatic(std::string_view method, std::span<const JavaValue>) {
    ThrowNoSuchMember("method", Name(), method);
}

JavaValue JavaClass::GetStatic(std::string_view field) { ThrowNoSuchMember("field", Name(), field); }

void AndroidPlugins::Register(std::string className, Factory factory) {
    // Registering a name again replaces its factory, which is not run until FindClass asks for the
    // class.
    classes_[std::move(className)] = std::move(factory);
}

void AndroidPlugins::Unregister(std::string_view className) {
    auto it = classes_.find(className);
    if (it != classes_.end()) classes_.erase(it);
}

bool AndroidPlugins::Has(std::string_view className) const { return classes_.find(className) != classes_.end(); }

std::shared_ptr<JavaClass> AndroidPlugins::FindClass(std::string_view className) {
    auto count = lookups_.find(className);
    if (count == lookups_.end()) count = lookups_.emplace(std::string(className), 0).first;
    // Counted before the search, so a lookup that ends in an exception still shows in LookupCount.
    ++count->second;
    // The factory runs on each lookup and nothing is cached here; an empty factory falls through
    // to the resolver, although Has reports the name as registered.
    if (auto it = classes_.find(className); it != classes_.end() && it->second) return it->second();
    std::shared_ptr<JavaClass> resolved = resolver_ ? resolver_(className) : nullptr;
    if (!resolved) {
        auto cause = std::make_shared<JavaException>(
            "java.lang.ClassNotFoundException", std::string(className),
            "\tat java.lang.Class.classForName(Native Method)\n\tat java.lang.Class.forName(Class.java:454)");
        // The missing class is wrapped as the cause, so Innermost() on this error yields the
        // ClassNotFoundException.
        throw JavaException("java.lang.NoClassDefFoundError", std::string(className),
                            "\tat org.tarmaq.engine.JavaBridge.findClass(Native Method)", cause);
    }
    return resolved;
}

int AndroidPlugins::LookupCount(std::string_view className) const {
    auto it = lookups_.find(className);
    return it == lookups_.end() ? 0 : it->second;
}

}  // namespace platform
