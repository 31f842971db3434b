#pragma once
// Base of everything that lives in a scene (game objects and components).
// Each object owns a slot in a generational table, so a Ref<T> to it reads as
// empty once the object is gone, even if the memory is reused.
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

struct Handle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    // The object behind a handle, or null when it has been destroyed.
    static Object* Resolve(Handle h);
    static size_t LiveCount();

private:
    Handle handle_;
};

// A weak reference: `if (ref)` is "its object still exists". Reaching
// through one whose object is gone (or that never had one) is a programming
// error: debug builds stop there instead of dereferencing null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->GetHandle() : Handle{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its object was destroyed (or while empty)");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { handle_ = {}; }

    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return Get() == p; }
    Handle GetHandle() const { return handle_; }

private:
    Handle handle_;
};

}  // namespace platform
