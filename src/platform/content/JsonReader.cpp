/*
 * Walks a JSON tree with a stack of frames, one for each object, list or element being visited,
 * while FieldVisitor's templates drive the calls. A field read notes its name in the top frame,
 * looks the child up there, returns quietly when it is absent, and on a wrong type or range logs
 * an error and leaves the target alone. Begin and End calls must pair up, and an End must not
 * follow a Begin that returned false. Object references are queued in refs_ for the caller to
 * resolve later.
 */
#include "platform/content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/core/Log.h"

namespace platform {

using nlohmann::json;

// The frame holds a pointer to `node`, not a copy, so the JSON must outlive the reading. This
// bottom frame is not popped by balanced Begin/End pairs.
JsonReader::JsonReader(const json& node, std::string file, std::string jsonPath) : file_(std::move(file)) {
    stack_.push_back({&node, std::move(jsonPath), {}});
}

// Called before the lookup and the type check, so a key with a bad value gets one error, not a
// second one as unknown. Empty names, used for list elements, are not noted.
void JsonReader::Mark(const char* name) {
    if (name && *name) stack_.back().read.emplace_back(name);
}

void JsonReader::ReportUnknown(const Frame& f, std::initializer_list<const char*> allowed) {
    // Iterator keys exist for objects alone; calling key() while iterating a list would throw.
    if (!f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& key = it.key();
        bool known = std::find(f.read.begin(), f.read.end(), key) != f.read.end();
        for (const char* a : allowed) known |= key == a;
        if (!known) {
            ++errors_;
            Log::Error("{}: {}/{}: unknown field", file_, f.path, key);
        }
    }
}

// Call this after the fields have been read: it compares against the names noted so far, so
// calling it first would report keys that are about to be read.
void JsonReader::ReportUnknownFields(std::initializer_list<const char*> allowed) { ReportUnknown(stack_.front(), allowed); }

const json* JsonReader::Child(const char* name) const {
    const json* cur = stack_.back().node;
    // An empty name means the current node itself. That is how Field("", list[i]) reads a plain
    // number or string after BeginElement has pushed that element.
    if (!name || !*name) return cur;
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(name);
    return it == cur->end() ? nullptr : &*it;
}

// Joins the name to the top frame's path: inside "/levels/2", "speed" gives "/levels/2/speed". An
// empty path is shown as "/".
std::string JsonReader::PathOf(const char* name) const {
    std::string p = stack_.back().path;
    if (name && *name) p += "/" + std::string(name);
    return p.empty() ? "/" : p;
}

void JsonReader::Fail(const char* name, const std::string& what) {
    ++errors_;
    Log::Error("{}: {}: {}", file_, PathOf(name), what);
}

namespace {
// Parsing already refuses what a double cannot hold; a float holds less.
std::optional<float> FloatOf(const json& j) {
    const double d = j.get<double>();
    // A double such as 1e39 is finite but beyond the largest float, about 3.4e38, and converting
    // it would be undefined, so the range is tested before the cast.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

const char* KindOf(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}
}  // namespace

void JsonReader::Field(const char* name, bool& v) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return;
    if (j->is_boolean())
        v = j->get<bool>();
    else
        Fail(name, std::string("expected true or false, found ") + KindOf(*j));
}

void JsonReader::Field(const char* name, int& v) {
    // Starts from the current value, so when the long overload finds no key or refuses the value,
    // `l` is unchanged, passes the range test and is written back as it was. 3000000000 is read as
    // a long but fails here.
    long l = v;
    Field(name, l);
    if (l < std::numeric_limits<int>::min() || l > std::numeric_limits<int>::max())
        Fail(name, "expected a whole number that fits 32 bits, found " + std::to_string(l));
    else
        v = static_cast<int>(l);
}

void JsonReader::Field(const char* name, long& v) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return;
    // 2^63 as a double is the first value past a long.
    constexpr double kPastLong = 9223372036854775808.0;
    // Must come before the integer branch: is_number_integer() is also true for unsigned values,
    // and 9223372036854775808 would wrap to a negative long there.
    if (j->is_number_unsigned() && j->get<unsigned long>() > static_cast<unsigned long>(std::numeric_limits<long>::max()))
        Fail(name, "expected a whole number that fits 64 bits, found " + j->dump());
    else if (j->is_number_integer())
        v = j->get<long>();
    else if (j->is_number_float() && std::trunc(j->get<double>()) == j->get<double>() && j->get<double>() >= -kPastLong &&
             j->get<double>() < kPastLong)
        v = static_cast<long>(j->get<double>());
    else
        Fail(name, std::string("expected a whole number, found ") + (j->is_number() ? j->dump() : KindOf(*j)));
}

void JsonReader::Field(const char* name, float& v) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return;
    if (!j->is_number()) {
        Fail(name, std::string("expected a number, found ") + KindOf(*j));
        return;
    }
    if (const auto f = FloatOf(*j))
        v = *f;
    else
        Fail(name, "expected a number within a float's range, found " + j->dump());
}

void JsonReader::Field(const char* name, double& v) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return;
    if (j->is_number())
        v = j->get<double>();
    else
        Fail(name, std::string("expected a number, found ") + KindOf(*j));
}

void JsonReader::Field(const char* name, std::string& v) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        Fail(name, std::string("expected a string, found ") + KindOf(*j));
}

// Accepts minCount to N numbers and leaves the remaining slots of `out` as the caller set them.
// After a failure the first slots may already be overwritten, so callers copy `out` to the field
// on true alone.
template <size_t N>
bool JsonReader::Floats(const char* name, const json& j, float (&out)[N], size_t minCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > N) {
        Fail(name, "expected a list of " + std::to_string(minCount) + (minCount == N ? "" : "-" + std::to_string(N)) +
                       " numbers, found " + (j.is_array() ? std::to_string(j.size()) + " items" : KindOf(j)));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const std::optional<float> f = j[i].is_number() ? FloatOf(j[i]) : std::nullopt;
        if (!f) {
            Fail(name, "item " + std::to_string(i) + (j[i].is_number() ? " is beyond a float's range: " + j[i].dump()
                                                                        : std::string(" is not a number")));
            return false;
        }
        out[i] = *f;
    }
    return true;
}

void JsonReader::Field(const char* name, Vec2& v) {
    Mark(name);
    const json* j = Child(name);
    float f[2];
    if (j && Floats(name, *j, f, 2)) v = Vec2(f[0], f[1]);
}

void JsonReader::Field(const char* name, Vec3& v) {
    Mark(name);
    const json* j = Child(name);
    float f[3];
    if (j && Floats(name, *j, f, 3)) v = Vec3(f[0], f[1], f[2]);
}

void JsonReader::Field(const char* name, Vec4& v) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return;
    if (j->is_string()) {
        const std::string s = j->get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length test runs first, so the alpha pair is parsed just for nine characters; with
        // seven, `a` stays 255. "#ff8000" gives 255, 128, 0, 255, or about (1, 0.5, 0, 1).
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3 &&
                        (s.size() == 7 || std::sscanf(s.c_str() + 7, "%2x", &a) == 1);
        if (ok)
            v = Vec4(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
        else
            Fail(name, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
        return;
    }
    // Alpha is preset to 1, so a three-number list gives an opaque colour.
    float f[4] = {0, 0, 0, 1};
    if (Floats(name, *j, f, 3)) v = Vec4(f[0], f[1], f[2], f[3]);
}

void JsonReader::Field(const char* name, Quat& v) {
    Mark(name);
    const json* j = Child(name);
    float f[3];
    if (j && Floats(name, *j, f, 3)) v = QuatFromEuler(Vec3(f[0], f[1], f[2]));
}

void JsonReader::RefField(const char* name, std::function<bool(GameObject&)> assign, const std::type_info& type) {
    Mark(name);
    const json* j = Child(name);
    // An explicit null counts as no reference and leaves the field alone without an error.
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
        Fail(name, std::string("expected an object path, found ") + KindOf(*j));
        return;
    }
    // `assign` captures the Ref field by reference, so the object holding it, or the vector around
    // it, must not move or be resized until the pending references have been run.
    refs_.push_back({j->get<std::string>(), PathOf(name), std::move(assign), type.name()});
}

bool JsonReader::BeginObject(const char* name) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return false;
    if (!j->is_object()) {
        Fail(name, std::string("expected an object, found ") + KindOf(*j));
        return false;
    }
    // The path is built while the parent is still on top, so it is relative to the parent.
    stack_.push_back({j, PathOf(name), {}});
    return true;
}

void JsonReader::EndObject() {
    // The check needs this frame's noted names, so it precedes the pop. Nested objects get no
    // allowed extras.
    ReportUnknown(stack_.back(), {});
    stack_.pop_back();
}

bool JsonReader::BeginList(const char* name, size_t& count) {
    Mark(name);
    const json* j = Child(name);
    if (!j) return false;
    if (!j->is_array()) {
        Fail(name, std::string("expected a list, found ") + KindOf(*j));
        return false;
    }
    // Set on success alone. The caller resizes its vector to this, so [] empties the list while a
    // missing key keeps the default entries.
    count = j->size();
    stack_.push_back({j, PathOf(name), {}});
    return true;
}

void JsonReader::BeginElement(size_t index) {
    // `list` points into stack_, and the push may reallocate it; the new frame is fully built
    // before that, and `list` must not be used afterwards.
    const Frame& list = stack_.back();
    stack_.push_back({&(*list.node)[index], list.path + "/" + std::to_string(index), {}});
}

// No unknown-key check is needed here: a record element pushes a second frame on the same node
// through BeginObject(""), and EndObject checks that one.
void JsonReader::EndElement() { stack_.pop_back(); }
void JsonReader::EndList() { stack_.pop_back(); }

}  // namespace platform
