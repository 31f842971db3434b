/*
 * Bridges C++ calls to Java objects through JNI and reflection. A resolver loads a class by name
 * and wraps it; calls on the class or on an object it returns go through Invoke, which boxes the
 * arguments, picks a fitting public method, runs it and converts the result. Java exceptions are
 * cleared and rethrown as C++ ones. Wrappers hold global references and fetch the JNIEnv per call,
 * since an env belongs to one thread, while the local references made along the way are released
 * by frames.
 */
#include "platform/sdk/JniPlugins.h"

#include <string>
#include <utility>
#include <vector>

#ifdef __ANDROID__
#include <SDL2/SDL_system.h>
#endif

namespace platform {
namespace {

// The calling thread's JNIEnv; SDL's main thread is attached already, any
// other thread is attached here.
JNIEnv* Env(JavaVM* vm) {
    // GetEnv succeeds when the thread is already attached, so attaching is tried only after it
    // fails. Null means the thread cannot reach the VM.
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

// Local references made while bridging one call are dropped on the way out.
class LocalFrame {
public:
    // Asks for room for 32 references. Whatever must outlive the frame has to become a global
    // reference or a C++ value before the destructor pops it.
    explicit LocalFrame(JNIEnv* env) : env_(env) { env_->PushLocalFrame(32); }
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// Copies the text, so the result does not depend on the Java string. A null string and a failed
// fetch both give an empty one.
std::string Utf(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

// Runs a method without arguments that returns a String. If it throws, the exception is dropped
// and the text is empty, so describing one exception does not raise another.
std::string CallString(JNIEnv* env, jobject obj, const char* cls, const char* method) {
    jclass c = env->FindClass(cls);
    jmethodID m = env->GetMethodID(c, method, "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallObjectMethod(obj, m));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return Utf(env, s);
}

// Class.getName gives the dotted form, such as java.lang.String, which is what Describe compares
// with; FindClass wants slashes instead.
std::string ClassNameOf(JNIEnv* env, jobject obj) {
    jclass objClass = env->GetObjectClass(obj);
    return CallString(env, objClass, "java/lang/Class", "getName");
}

std::string StackTrace(JNIEnv* env, jthrowable t) {
    // StringWriter + PrintWriter, as Log.getStackTraceString does, without android.util.
    jclass sw = env->FindClass("java/io/StringWriter");
    jobject writer = env->NewObject(sw, env->GetMethodID(sw, "<init>", "()V"));
    jclass pw = env->FindClass("java/io/PrintWriter");
    jobject printer = env->NewObject(pw, env->GetMethodID(pw, "<init>", "(Ljava/io/Writer;)V"), writer);
    env->CallVoidMethod(t, env->GetMethodID(env->FindClass("java/lang/Throwable"), "printStackTrace",
                                            "(Ljava/io/PrintWriter;)V"),
                        printer);
    // Flushed before reading, so that the StringWriter holds the whole trace when toString is
    // called.
    env->CallVoidMethod(printer, env->GetMethodID(pw, "flush", "()V"));
    if (env->ExceptionCheck()) env->ExceptionClear();
    return CallString(env, writer, "java/lang/Object", "toString");
}

// The pending Java exception as a JavaException with its chain of causes;
// reflection's InvocationTargetException wrapper is dropped.
std::shared_ptr<JavaException> Describe(JNIEnv* env, jthrowable t, int depth = 0) {
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID getCause = env->GetMethodID(throwable, "getCause", "()Ljava/lang/Throwable;");
    auto cause = static_cast<jthrowable>(env->CallObjectMethod(t, getCause));
    std::string name = ClassNameOf(env, t);
    // The wrapper is replaced by its cause at the same depth: an IllegalStateException thrown
    // inside a reflected method is reported as itself, not as a cause.
    if (name == "java.lang.reflect.InvocationTargetException" && cause) return Describe(env, cause, depth);
    std::shared_ptr<JavaException> inner;
    // Stops at an exception that names itself as cause, and at depth 8, so a looping chain ends:
    // levels 0 to 8 give at most nine linked exceptions.
    if (cause && depth < 8 && !env->IsSameObject(cause, t)) inner = Describe(env, cause, depth + 1);
    std::string message = CallString(env, t, "java/lang/Throwable", "getMessage");
    return std::make_shared<JavaException>(std::move(name), std::move(message), StackTrace(env, t), inner);
}

void ThrowPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    jthrowable t = env->ExceptionOccurred();
    // Cleared before Describe, because JNI allows hardly any calls while an exception is pending;
    // the local reference keeps the throwable reachable.
    env->ExceptionClear();
    const std::shared_ptr<JavaException> e = Describe(env, t);
    // Building the description calls Java too and may leave an exception of its own, which must
    // not stay pending once the C++ one is thrown.
    if (env->ExceptionCheck()) env->ExceptionClear();
    throw JavaException(*e);
}

class JniObject : public JavaObject {
public:
    // The local reference dies with the caller's frame, so the wrapper takes a global one. The
    // name is read once here and kept, as ClassName returns a view into it.
    JniObject(JavaVM* vm, JNIEnv* env, jobject local) : vm_(vm), ref_(env->NewGlobalRef(local)) {
        name_ = ClassNameOf(env, local);
    }
    ~JniObject() override {
        // The last owner may let go on another thread than the one that made the wrapper, so the
        // env is looked up afresh.
        if (JNIEnv* env = Env(vm_)) env->DeleteGlobalRef(ref_);
    }
    JniObject(const JniObject&) = delete;
    JniObject& operator=(const JniObject&) = delete;

    std::string_view ClassName() const override { return name_; }
    JavaValue Call(std::string_view method, std::span<const JavaValue> args) override;
    jobject ref() const { return ref_; }

private:
    JavaVM* vm_;
    jobject ref_;
    std::string name_;
};

// Gives a reference for the Object array that reflection takes, which is why an int is boxed. An
// empty JavaRef and the no-value case become Java null.
jobject ToJava(JNIEnv* env, const JavaValue& v) {
    if (auto* i = std::get_if<int>(&v)) {
        jclass integer = env->FindClass("java/lang/Integer");
        return env->CallStaticObjectMethod(integer, env->GetStaticMethodID(integer, "valueOf", "(I)Ljava/lang/Integer;"),
                                           jint(*i));
    }
    if (auto* s = std::get_if<std::string>(&v)) return env->NewStringUTF(s->c_str());
    if (auto* r = std::get_if<JavaRef>(&v)) {
        // Only objects that came from Java can go back to it.
        auto* obj = dynamic_cast<JniObject*>(r->get());
        if (*r && !obj)
            throw JavaException("java.lang.IllegalArgumentException",
                                "a " + std::string((*r)->ClassName()) + " stand-in cannot be passed to Java", "");
        return obj ? obj->ref() : nullptr;
    }
    return nullptr;
}

// Strings and Integers become C++ values and null becomes monostate. Other objects are wrapped,
// boxed ones included: a Long or Boolean comes back as a JniObject, not as an int.
JavaValue FromJava(JavaVM* vm, JNIEnv* env, jobject o) {
    if (!o) return std::monostate{};
    if (env->IsInstanceOf(o, env->FindClass("java/lang/String"))) return Utf(env, static_cast<jstring>(o));
    jclass integer = env->FindClass("java/lang/Integer");
    if (env->IsInstanceOf(o, integer)) return int(env->CallIntMethod(o, env->GetMethodID(integer, "intValue", "()I")));
    return std::make_shared<JniObject>(vm, env, o);
}

// Whether a parameter of type `param` (a java.lang.Class) takes `arg`, the
// argument already made a Java value: an int goes to int or anything an
// Integer is, a string to anything a String is, an object to a type it is
// an instance of, null to any non-primitive.
bool Takes(JNIEnv* env, jobject param, const JavaValue& arg, jobject javaArg) {
    jclass classClass = env->FindClass("java/lang/Class");
    const bool primitive = env->CallBooleanMethod(param, env->GetMethodID(classClass, "isPrimitive", "()Z"));
    if (std::holds_alternative<int>(arg)) {
        jclass integer = env->FindClass("java/lang/Integer");
        // Integer.TYPE is the class of the primitive int. It needs its own test because isInstance
        // is false for every primitive type.
        auto intType = env->GetStaticObjectField(integer, env->GetStaticFieldID(integer, "TYPE", "Ljava/lang/Class;"));
        if (env->IsSameObject(param, intType)) return true;
    }
    if (!javaArg) return !primitive;
    // For the int 5 the Java argument is an Integer: a parameter of type Object or Number takes
    // it, while long is refused, since no widening is done.
    return env->CallBooleanMethod(param, env->GetMethodID(classClass, "isInstance", "(Ljava/lang/Object;)Z"), javaArg);
}

// target.method(args...) through java.lang.reflect: the public method of
// `cls` with that name whose parameters take the arguments; `target` is
// null for a static.
JavaValue Invoke(JavaVM* vm, JNIEnv* env, jclass cls, jobject target, std::string_view owner, std::string_view method,
                 std::span<const JavaValue> args) {
    LocalFrame frame(env);
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jobjectArray javaArgs = env->NewObjectArray(jsize(args.size()), env->FindClass("java/lang/Object"), nullptr);
    // Boxed once, before the search: the same array is used to test the candidates and to make the
    // call. ToJava may throw here, and the frame then cleans up.
    for (size_t i = 0; i < args.size(); ++i) env->SetObjectArrayElement(javaArgs, jsize(i), ToJava(env, args[i]));
    // getMethods lists public methods, inherited ones included, in no promised order. The loop
    // below takes the first that fits, so overloads that accept the same arguments are not ranked.
    auto methods = static_cast<jobjectArray>(
        env->CallObjectMethod(cls, env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;")));
    ThrowPending(env);
    jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID getParameterTypes = env->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    jobject found = nullptr;
    for (jsize i = 0, n = env->GetArrayLength(methods); i < n && !found; ++i) {
        // Each candidate's references go with it (a phone's table is small).
        env->PushLocalFrame(16);
        jobject m = env->GetObjectArrayElement(methods, i);
        bool fits = Utf(env, static_cast<jstring>(env->CallObjectMethod(m, getName))) == method;
        auto params = fits ? static_cast<jobjectArray>(env->CallObjectMethod(m, getParameterTypes)) : nullptr;
        // The count is compared before the types, so the loop below does not read past the end of
        // the parameter array. For two arguments, a method of the same name with three parameters
        // drops out here.
        fits = fits && env->GetArrayLength(params) == jsize(args.size());
        for (size_t a = 0; fits && a < args.size(); ++a)
            fits = Takes(env, env->GetObjectArrayElement(params, jsize(a)), args[a],
                         env->GetObjectArrayElement(javaArgs, jsize(a)));
        // Popping frees the candidate's references but carries a fitting method out as a new
        // reference in the outer frame; m itself is no longer valid afterwards.
        found = env->PopLocalFrame(fits ? m : nullptr);
    }
    if (!found) ThrowNoSuchMember("method", owner, method);
    jobject result = env->CallObjectMethod(
        found, env->GetMethodID(methodClass, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;"),
        target, javaArgs);
    // What the method threw arrives wrapped in an InvocationTargetException, which Describe takes
    // off. A void method returns null and so becomes monostate.
    ThrowPending(env);
    return FromJava(vm, env, result);
}

JavaValue JniObject::Call(std::string_view method, std::span<const JavaValue> args) {
    JNIEnv* env = Env(vm_);
    LocalFrame frame(env);
    // Searches the object's runtime class, so methods are found whatever type the Java side
    // declared. The frame is for the class reference; Invoke opens its own for the rest.
    return Invoke(vm_, env, env->GetObjectClass(ref_), ref_, name_, method, args);
}

class JniClass : public JavaClass {
public:
    // Takes a global reference to the class, so the local one may go with the resolver's frame.
    JniClass(JavaVM* vm, JNIEnv* env, jclass local, std::string name)
        : vm_(vm), ref_(static_cast<jclass>(env->NewGlobalRef(local))), name_(std::move(name)) {}
    ~JniClass() override {
        if (JNIEnv* env = Env(vm_)) env->DeleteGlobalRef(ref_);
    }
    JniClass(const JniClass&) = delete;
    JniClass& operator=(const JniClass&) = delete;

    std::string_view Name() const override { return name_; }
    JavaValue CallStatic(std::string_view method, std::span<const JavaValue> args) override {
        return Invoke(vm_, Env(vm_), ref_, nullptr, name_, method, args);
    }
    JavaValue GetStatic(std::string_view field) override {
        JNIEnv* env = Env(vm_);
        LocalFrame frame(env);
        jclass classClass = env->FindClass("java/lang/Class");
        const std::string fieldName(field);
        // getField finds public fields, inherited ones included. An exception from it is treated
        // as a missing field, and the Java exception is cleared before that is reported.
        jobject f = env->CallObjectMethod(
            ref_, env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;"),
            env->NewStringUTF(fieldName.c_str()));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            ThrowNoSuchMember("field", name_, field);
        }
        jclass fieldClass = env->FindClass("java/lang/reflect/Field");
        // A static field needs no target, hence the null. Reflection boxes primitives, so an int
        // field arrives as an Integer and FromJava turns it back into an int.
        jobject value =
            env->CallObjectMethod(f, env->GetMethodID(fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;"), nullptr);
        ThrowPending(env);
        return FromJava(vm_, env, value);
    }

private:
    JavaVM* vm_;
    jclass ref_;
    std::string name_;
};

}  // namespace

AndroidPlugins::Resolver JniResolver(JavaVM* vm, jobject classLoader) {
    JNIEnv* env = vm ? Env(vm) : nullptr;
    if (!env || !classLoader) return {};
    // One global reference to the loader for every class's lookup.
    std::shared_ptr<_jobject> loader(env->NewGlobalRef(classLoader), [vm](jobject ref) {
        // Runs when the last copy of the resolver goes, on whichever thread that happens.
        if (JNIEnv* e = Env(vm)) e->DeleteGlobalRef(ref);
    });
    return [vm, loader](std::string_view name) -> std::shared_ptr<JavaClass> {
        JNIEnv* e = Env(vm);
        if (!e) return nullptr;
        LocalFrame frame(e);
        const std::string className(name);
        jclass loaderClass = e->FindClass("java/lang/ClassLoader");
        jmethodID loadClass = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        // loadClass takes the dotted Java name as the caller wrote it, with no change to slashes.
        auto cls = static_cast<jclass>(e->CallObjectMethod(loader.get(), loadClass, e->NewStringUTF(className.c_str())));
        // A class that cannot be loaded leaves here as a C++ exception; the resolver returns null
        // only when the thread has no JNIEnv.
        ThrowPending(e);
        return std::make_shared<JniClass>(vm, e, cls, className);
    };
}

#ifdef __ANDROID__
AndroidPlugins::Resolver JniResolver() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return {};
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    jobject loader = env->CallObjectMethod(
        activity, env->GetMethodID(env->GetObjectClass(activity), "getClassLoader", "()Ljava/lang/ClassLoader;"));
    if (env->ExceptionCheck()) env->ExceptionClear();
    AndroidPlugins::Resolver resolver = JniResolver(vm, loader);
    // JniResolver has made its own global reference by now. SDL hands the activity over as a local
    // reference that the caller must delete, so both are released here.
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(activity);
    return resolver;
}
#endif

}  // namespace platform
