#pragma once
// Components name their authored fields once, through a visitor:
//
//   void Reflect(FieldVisitor& v) override {
//       v.Field("speed", speed);
//       v.Field("target", target);        // Ref<Transform>: a path in the document
//       v.Field("levels", levels);        // std::vector<Record> with its own Reflect
//       v.Field("catalogue", catalogue);  // AssetRef<CarInforMonitor>: an asset by name
//   }
//
// The content loader fills them from JSON; a missing field keeps its default.
#include <charconv>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/content/AssetRef.h"

namespace platform {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, long& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    // Colours: [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
    virtual void Field(const char* name, Vec4& v) = 0;
    // Euler angles in degrees.
    virtual void Field(const char* name, Quat& v) = 0;

    // A number that must lie within [lo, hi]; one outside is refused with an
    // error naming the field, and the field keeps its value.
    template <class T>
        requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
    void Field(const char* name, T& v, T lo, T hi) {
        T read = v;
        Field(name, read);
        if (read >= lo && read <= hi)
            v = read;
        else
            Refuse(name, "expected " + NumberText(lo) + ".." + NumberText(hi) + ", found " + NumberText(read));
    }

    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& e) {
        int i = static_cast<int>(e);
        Field(name, i);
        e = static_cast<E>(i);
    }

    template <class T>
    void Field(const char* name, Ref<T>& ref) {
        RefField(name, [&ref](GameObject& go) {
            T* target = Cast<T>(go);
            ref = Ref<T>(target);
            return target != nullptr;
        }, typeid(T));
    }

    template <class T>
    void Field(const char* name, AssetRef<T>& a) {
        std::string n = a.name();
        Field(name, n);
        a.SetName(std::move(n));
    }

    template <class T>
        requires requires(T& t, FieldVisitor& v) { t.Reflect(v); }
    void Field(const char* name, T& record) {
        if (!BeginObject(name)) return;
        record.Reflect(*this);
        EndObject();
    }

    template <class T>
    void Field(const char* name, std::vector<T>& list) {
        size_t n = list.size();
        if (!BeginList(name, n)) return;
        list.resize(n);
        for (size_t i = 0; i < n; ++i) {
            BeginElement(i);
            Field("", list[i]);
            EndElement();
        }
        EndList();
    }

    // True when reading from a document (fields may change).
    virtual bool reading() const { return true; }

protected:
    template <class T>
    static T* Cast(GameObject& go) {
        if constexpr (std::is_same_v<T, GameObject>)
            return &go;
        else if constexpr (std::is_same_v<T, Transform>)
            return &go.transform();
        else
            return go.GetComponent<T>();
    }

    template <class T>
    static std::string NumberText(T n) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, n).ptr;
        return std::string(text, end);
    }

    // A value read but not acceptable (out of its field's range).
    virtual void Refuse(const char* name, const std::string& why) {
        (void)name;
        (void)why;
    }

    // `assign` gets the object the path names and returns false when it lacks
    // the wanted component.
    virtual void RefField(const char* name, std::function<bool(GameObject&)> assign, const std::type_info& type) = 0;
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    virtual bool BeginList(const char* name, size_t& count) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
};

}  // namespace platform
