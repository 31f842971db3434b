/*
 * Turns JSON documents into trees of game objects and fills assets from JSON. BuildObject works
 * depth first: it makes a dormant object, reads its fields, adds components and recurses into
 * children, and a node that names a template goes through BuildTemplate and back into BuildObject.
 * References are gathered on the way and resolved once their tree stands; only then does the entry
 * point wake it. One Budget is shared by the whole load, and passing it throws the load away,
 * while other faults are logged and cost only the part they touch.
 */
#include "platform/content/Content.h"

#include <atomic>
#include <map>
#include <utility>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonReader.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Documents are read on a worker thread too.
std::atomic<int> g_errors = 0;

// BuildTemplate holds a pointer into this map while nested templates are being added. Map nodes do
// not move on insertion, so the pointer stays good; clearing the cache in the middle of a build
// would leave it dangling.
std::map<std::string, json, std::less<>>& TemplateCache() {
    static std::map<std::string, json, std::less<>> cache;
    return cache;
}

void Error(const std::string& line) {
    ++g_errors;
    Log::Error(line);
}

// What one load (a scene, or a template with all the templates it uses) may
// build. Far past anything authored; a document that asks for more is cut
// short with an error rather than exhausting memory or the stack.
constexpr int kMaxObjectsPerLoad = 100000;
constexpr int kMaxComponentsPerLoad = 200000;
constexpr int kMaxObjectDepth = 64;

// Nested templates share one instance, so the limits hold for the load as a whole. The object and
// component counts only grow, while depth falls again as each branch ends. The reported flag both
// silences repeats and marks the load as refused.
struct Budget {
    int objects = 0;
    int components = 0;
    int depth = 0;
    bool reported = false;
};

// One document being built: where its references are resolved from.
struct Build {
    Budget* budget = nullptr;
    std::string file;
    std::vector<GameObject*> roots;  // scene roots, or the template root alone
    bool isTemplate = false;
    std::vector<JsonReader::PendingRef> refs;
    int depth = 0;  // template nesting, to stop a template that contains itself
};

GameObject* BuildObject(const json& node, Transform* parent, Build& b, const std::string& jsonPath);

// Template paths start below the root, with "." or an empty path meaning the root itself. Scene
// paths start with a root's name: "City/Shop/Door" looks for "Shop/Door" under a root called
// "City". Roots may share a name, so if the first "City" has no such child the next one is tried;
// a path without a slash takes the first match.
GameObject* Resolve(const Build& b, const std::string& path) {
    if (b.isTemplate) {
        GameObject* root = b.roots.empty() ? nullptr : b.roots.front();
        if (!root) return nullptr;
        if (path == "." || path.empty()) return root;
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* r : b.roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Runs after the whole tree is built, because a path may name an object that comes later in the
// document. A reference that fails is logged and the others are still assigned.
void ResolveRefs(Build& b) {
    for (auto& r : b.refs) {
        GameObject* go = Resolve(b, r.path);
        if (!go)
            Error(b.file + ": " + r.jsonPath + ": no object at \"" + r.path + "\"");
        else if (!r.assign(*go))
            Error(b.file + ": " + r.jsonPath + ": \"" + r.path + "\" has no component of the wanted type");
    }
    b.refs.clear();
}

// Returns a pointer owned by the cache. Failures are not cached, so asking again reads the file
// and logs again.
const json* LoadTemplate(std::string_view name, std::string& file) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(name); it != cache.end()) {
        file = std::string(name) + ".json";
        return &it->second;
    }
    auto path = Content::PathOf(name);
    if (!path) return nullptr;
    file = fs::relative(*path, Paths::ContentDir()).string();
    auto doc = Content::Read(*path);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        Error(file + ": /: a template is one object");
        return nullptr;
    }
    return &cache.emplace(std::string(name), std::move(*doc)).first->second;
}

GameObject* BuildTemplate(std::string_view name, Transform* parent, int depth, Budget& budget) {
    // Depth starts at 0, so 17 levels pass and the next is refused. The object budget cannot stand
    // in for this check: a template whose root node names itself is never counted by Spend and
    // would recurse without end.
    if (depth > 16) {
        Error("Template \"" + std::string(name) + "\" nests too deep (does it contain itself?)");
        return nullptr;
    }
    std::string file;
    const json* doc = LoadTemplate(name, file);
    if (!doc) return nullptr;
    Build b;
    b.budget = &budget;
    b.file = file;
    b.isTemplate = true;
    b.depth = depth;
    GameObject* root = BuildObject(*doc, parent, b, "");
    if (root) {
        // Resolve looks for the root here, so it must be added before the references are resolved.
        // Doing this per template keeps its paths relative to its own root, wherever the template
        // is placed.
        b.roots.push_back(root);
        ResolveRefs(b);
    }
    return root;
}

const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",  "position",
                                   "rotation", "scale",   "components", "children", "template"};

void ReadComponents(const json& list, GameObject& go, Build& b, const std::string& jsonPath) {
    if (!list.is_array()) {
        Error(b.file + ": " + jsonPath + ": expected a list of components");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        const std::string path = jsonPath + "/" + std::to_string(i);
        // Entries are counted before they are checked, so broken ones use up the budget too.
        if (++b.budget->components > kMaxComponentsPerLoad) {
            if (!std::exchange(b.budget->reported, true))
                Error(b.file + ": " + path + ": one load builds at most " + std::to_string(kMaxComponentsPerLoad) +
                      " components; the rest is left out");
            return;
        }
        // The order matters: the key is looked up only on an object, and [] on a const json needs
        // a key that exists.
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(b.file + ": " + path + ": a component needs a \"type\"");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        std::unique_ptr<Component> comp = ComponentRegistry::Create(type);
        if (!comp) {
            Error(b.file + ": " + path + "/type: unknown component type \"" + type + "\"");
            continue;
        }
        // The component gets its fields and enabled flag before it joins the object, so it is
        // never attached with default values that are about to change.
        JsonReader reader(c, b.file, path);
        comp->Reflect(reader);
        if (auto* beh = dynamic_cast<Behaviour*>(comp.get()); beh && c.contains("enabled")) {
            bool on = true;
            reader.Field("enabled", on);
            beh->SetEnabled(on);
        }
        // Both keys are read outside Reflect, so they have to be named here or they would count as
        // unknown.
        reader.ReportUnknownFields({"type", "enabled"});
        g_errors += reader.errors();
        // The targets may not exist yet, and this reader dies at the end of the iteration, so the
        // build takes the references over.
        for (auto& r : reader.pendingRefs()) b.refs.push_back(std::move(r));
        go.AddComponentRaw(std::move(comp));
    }
}

// Counts one more object (and one more level) against the load's budget. A
// node that names a template is counted once, as that template's root.
class Spend {
public:
    Spend(Build& b, const json& node, const std::string& jsonPath) : budget_(*b.budget) {
        if (node.is_object() && node.contains("template")) return;
        // Set before the limits are tested, so the destructor gives the level back even for a
        // refused node. A 64th level passes and a 65th does not.
        counted_ = true;
        ++budget_.depth;
        ++budget_.objects;
        std::string why;
        if (budget_.depth > kMaxObjectDepth)
            why = "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels";
        else if (budget_.objects > kMaxObjectsPerLoad)
            why = "one load builds at most " + std::to_string(kMaxObjectsPerLoad) + " objects";
        if (why.empty()) return;
        ok_ = false;
        if (!std::exchange(budget_.reported, true))
            Error(b.file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + why + "; the rest is left out");
    }
    ~Spend() { budget_.depth -= counted_ ? 1 : 0; }
    Spend(const Spend&) = delete;
    Spend& operator=(const Spend&) = delete;
    bool ok() const { return ok_; }

private:
    Budget& budget_;
    bool counted_ = false;
    bool ok_ = true;
};

// Returns null when the node cannot be built at all; a bad field, component or child is logged and
// the object is still returned. The caller has to resolve the references left in the build and
// wake the tree.
GameObject* BuildObject(const json& node, Transform* parent, Build& b, const std::string& jsonPath) {
    // Has to live until the function returns, as it holds this object's level of depth while the
    // children are built.
    const Spend spend(b, node, jsonPath);
    if (!spend.ok()) return nullptr;
    if (!node.is_object()) {
        Error(b.file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": expected an object");
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known |= it.key() == k;
        if (!known) Error(b.file + ": " + jsonPath + "/" + it.key() + ": unknown object field");
    }
    JsonReader reader(node, b.file, jsonPath);
    GameObject* go = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string()) {
            reader.Fail("template", "expected a template name");
            return nullptr;
        }
        go = BuildTemplate(t->get<std::string>(), parent, b.depth + 1, *b.budget);
        if (!go) {
            // Past the budget one line has said it all.
            if (!b.budget->reported)
                Error(b.file + ": " + jsonPath + "/template: could not build \"" + t->get<std::string>() + "\"");
            return nullptr;
        }
    } else {
        std::string name = "GameObject";
        reader.Field("name", name);
        go = GameObject::CreateDormant(name, parent);
    }
    // A template's root already has a name, so it is replaced only when the node gives one.
    if (node.contains("name") && node.contains("template")) {
        std::string name;
        reader.Field("name", name);
        go->SetName(name);
    }
    // Each value starts from what the object has now, so a field the node leaves out stays as it
    // was. A node with a template and only a "position" moves the root but keeps the template's
    // tag, layer, rotation and scale.
    std::string tag = go->tag();
    int layer = go->layer();
    bool active = go->activeSelf();
    reader.Field("tag", tag);
    reader.Field("layer", layer, 0, 31);  // a layer is one bit of the physics' 32-bit masks
    reader.Field("active", active);
    go->SetTag(tag);
    go->SetLayer(layer);
    Transform& tr = go->transform();
    Vec3 pos = tr.localPosition(), scale = tr.localScale();
    Quat rot = tr.localRotation();
    reader.Field("position", pos);
    reader.Field("rotation", rot);
    reader.Field("scale", scale);
    tr.SetLocalPosition(pos);
    tr.SetLocalRotation(rot);
    tr.SetLocalScale(scale);
    g_errors += reader.errors();

    // On a template node these components and children are added to those the template built; they
    // do not replace them.
    if (auto c = node.find("components"); c != node.end()) ReadComponents(*c, *go, b, jsonPath + "/components");
    if (auto ch = node.find("children"); ch != node.end()) {
        if (!ch->is_array())
            Error(b.file + ": " + jsonPath + "/children: expected a list of objects");
        else
            for (size_t i = 0; i < ch->size(); ++i)
                BuildObject((*ch)[i], &go->transform(), b, jsonPath + "/children/" + std::to_string(i));
    }
    go->SetActive(active);
    return go;
}

// A load past its budget builds nothing: half a car or half a city is no use.
GameObject* Refused(GameObject* root, const Budget& budget) {
    // Past the budget the builders still hand back a partial tree, since a failed child does not
    // fail its parent. The flag is what tells that tree from a complete one.
    if (!root || !budget.reported) return root;
    GameObject::DestroyImmediate(root);
    return nullptr;
}

}  // namespace

// Turns "catalogue/CarInforMonitor" into the full path of that .json file under the content
// folder. The file need not exist, because weakly_canonical accepts a missing tail; Read reports
// it later.
std::optional<fs::path> Content::PathOf(std::string_view name) {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        Error("Content name \"" + std::string(name) + "\" refused: " + why);
        return std::nullopt;
    };
    if (name.empty()) return refuse("it is empty");
    // A null character would end the name early in system calls, and a backslash separates folders
    // on Windows.
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return refuse("it has a forbidden character");
    const fs::path rel(name);
    if (rel.is_absolute() || name.front() == '/') return refuse("it is an absolute path");
    // Whole path parts are compared, so "a/../b" is refused while "a..b" is an ordinary name.
    for (const auto& part : rel)
        if (part == ".." || part == ".") return refuse("it leaves the content folder");
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(Paths::ContentDir(), ec);
    fs::path full = fs::weakly_canonical(base / (std::string(name) + ".json"), ec);
    // A symlink inside content/ must not lead outside it either.
    const std::string b = base.string() + "/";
    // The slash at the end of the prefix matters: without it "/game/content2/x.json" would pass as
    // being inside "/game/content".
    if (ec || full.string().compare(0, b.size(), b) != 0) return refuse("it leaves the content folder");
    return full;
}

std::optional<json> Content::Read(const fs::path& file) {
    std::string problem;
    std::optional<json> doc = JsonFile::Read(file, problem, /*comments=*/true);
    if (!doc) Error(file.string() + ": " + problem);
    return doc;
}

// Logs and counts nothing, unlike PathOf, so callers can probe for optional content without
// raising errorCount.
bool Content::Exists(std::string_view name) {
    std::error_code ec;
    const fs::path rel(name);
    if (name.empty() || rel.is_absolute()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    return fs::exists(Paths::ContentDir() / (std::string(name) + ".json"), ec);
}

GameObject* Content::Instantiate(std::string_view templateName, Transform* parent) {
    const int before = g_errors;
    Budget budget;
    GameObject* go = Refused(BuildTemplate(templateName, parent, 0, budget), budget);
    if (!go) {
        // Adds a general line only when the count has not moved, so a cause already logged is not
        // followed by a second message.
        if (g_errors == before) Error("Template \"" + std::string(templateName) + "\" could not be built");
        return nullptr;
    }
    go->Awaken();
    return go;
}

GameObject* Content::Instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    const int before = g_errors;
    Budget budget;
    GameObject* go = Refused(BuildTemplate(templateName, parent, 0, budget), budget);
    if (!go) {
        if (g_errors == before) Error("Template \"" + std::string(templateName) + "\" could not be built");
        return nullptr;
    }
    // Placed before waking, so components that read their position as they wake see the requested
    // one and not the template's own.
    go->transform().SetPositionAndRotation(position, rotation);
    go->Awaken();
    return go;
}

// False does not always mean that nothing was built. A missing object list or a spent budget
// leaves no objects, but after other errors the scene stands and is awake, and false only says
// that something was logged.
bool Content::BuildScene(const json& doc, const std::string& file) {
    const int before = g_errors;
    Budget budget;
    Build b;
    b.budget = &budget;
    b.file = file;
    auto objects = doc.find("objects");
    if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
        Error(file + ": /objects: a scene needs a list of objects");
        return false;
    }
    for (size_t i = 0; i < objects->size(); ++i)
        if (GameObject* go = BuildObject((*objects)[i], nullptr, b, "/objects/" + std::to_string(i)))
            b.roots.push_back(go);
    if (budget.reported) {
        for (GameObject* go : b.roots) GameObject::DestroyImmediate(go);
        return false;
    }
    // All roots exist by now, so a reference may cross from one root to another, and it is
    // assigned before any object wakes and might use it.
    ResolveRefs(b);
    for (GameObject* go : b.roots)
        if (Object::Resolve(go->GetHandle())) go->Awaken();
    return g_errors == before;
}

bool Content::Fill(Asset& asset, const json& doc, const std::string& file) {
    JsonReader reader(doc, file, "");
    asset.Reflect(reader);
    reader.ReportUnknownFields({"type"});
    g_errors += reader.errors();
    // An asset has no object tree to look paths up in, so its references are reported and never
    // resolved.
    if (!reader.pendingRefs().empty()) Error(file + ": an asset cannot reference scene objects");
    return reader.errors() == 0;
}

void Content::ClearCache() { TemplateCache().clear(); }
int Content::errorCount() { return g_errors; }

}  // namespace platform
