#pragma once
// Scene and template documents -> game objects.
//
// A template (content/<name>.json) is one object tree:
//   { "name": "Car01", "tag": "Player", "layer": 8, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "size": [2, 1, 4] } ],
//     "children": [ ... ],
//     "template": "props/Cone" }      // optional: build this object from another template
// A scene (content/scenes/<Name>.json) is { "objects": [ ...objects... ] }.
//
// References inside a document are paths of names: in a scene the first name
// is a root object ("HUD/MissionFrame/Timer"); in a template the path starts
// below the template's root ("." is the root itself). Every error names the
// file and the JSON path, and loading goes on with defaults.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

namespace platform {

class Scene;

class Content {
public:
    // Builds a template by name; null (and an error) when it cannot.
    static GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    static GameObject* Instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
    static bool Exists(std::string_view name);

    // Builds every object of a parsed scene document into the active scene.
    static bool BuildScene(const nlohmann::json& doc, const std::string& file);

    // content/<name>.json, or nothing (with an error) when the name would
    // leave the content folder or is malformed.
    static std::optional<std::filesystem::path> PathOf(std::string_view name);
    // Reads and parses a document; errors name the file and the position.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& file);

    // Fills an object's fields from JSON (records, assets); errors name `file` and `jsonPath`.
    static bool Fill(class Asset& asset, const nlohmann::json& doc, const std::string& file);

    static void ClearCache();
    // Errors logged by the loader since start (the content test checks it stays 0).
    static int errorCount();
};

}  // namespace platform
