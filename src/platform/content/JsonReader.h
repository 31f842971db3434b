#pragma once
// Fills authored fields from a JSON node. Type errors are logged with the
// file and the JSON path and the field keeps its value. Object references are
// collected and resolved once the whole document exists.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/FieldVisitor.h"

namespace platform {

class JsonReader : public FieldVisitor {
public:
    struct PendingRef {
        std::string path;      // the reference as written
        std::string jsonPath;  // where it was written
        std::function<bool(GameObject&)> assign;
        std::string typeName;
    };

    JsonReader(const nlohmann::json& node, std::string file, std::string jsonPath);

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, long& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, double& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Vec4& v) override;
    void Field(const char* name, Quat& v) override;
    using FieldVisitor::Field;

    std::vector<PendingRef>& pendingRefs() { return refs_; }
    // Reports every key of the top object that no field read (a typo in a
    // document would otherwise be skipped without a word); `allowed` are keys
    // the caller reads itself ("type", "enabled").
    void ReportUnknownFields(std::initializer_list<const char*> allowed);
    int errors() const { return errors_; }
    // Reports an error at the current position (or below it with `name`).
    void Fail(const char* name, const std::string& what);

protected:
    void Refuse(const char* name, const std::string& why) override { Fail(name, why); }
    void RefField(const char* name, std::function<bool(GameObject&)> assign, const std::type_info& type) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginList(const char* name, size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;

private:
    struct Frame {
        const nlohmann::json* node;
        std::string path;
        std::vector<std::string> read;  // keys some field asked for
    };
    void Mark(const char* name);
    void ReportUnknown(const Frame& f, std::initializer_list<const char*> allowed);
    const nlohmann::json* Child(const char* name) const;
    std::string PathOf(const char* name) const;
    template <size_t N>
    bool Floats(const char* name, const nlohmann::json& j, float (&out)[N], size_t minCount);

    std::string file_;
    std::vector<Frame> stack_;
    std::vector<PendingRef> refs_;
    int errors_ = 0;
};

}  // namespace platform
