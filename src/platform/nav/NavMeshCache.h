#pragma once
// A built navigation mesh kept in a file, under a key that stands for all it
// was built from. A file made from other inputs (another city, other
// settings, an older game) is a miss and is built again; a damaged one is
// refused with one error line naming it, and built again. Files go in the
// data directory: content/ is read-only to the game.
#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace platform {

class NavMeshCache {
public:
    // A 64-bit digest of whatever is added, in order.
    class Key {
    public:
        Key& Add(const void* data, size_t size);
        template <class T>
            requires std::is_arithmetic_v<T>
        Key& Add(T v) {
            return Add(&v, sizeof v);
        }
        Key& Add(const std::string& s);
        Key& Add(const std::vector<std::string>& list);
        uint64_t value() const;

    private:
        uint64_t h_ = 0x6a09e667f3bcc908ull;
        uint64_t bytes_ = 0;
    };

    // The key of a build: the surface, the obstacles, the settings and the
    // cache's own format. Callers add what the surface was made from.
    static Key KeyOf(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                     const std::vector<NavObstacle>& obstacles, const NavMeshSettings& settings);

    // Where the cache named `name` lives: <data dir>/cache/navmesh-<name>.bin.
    static std::filesystem::path PathFor(const std::string& name);

    enum class Result { Loaded, Missing, Stale, Damaged };
    // Fills `mesh` from the file when it holds a mesh for `key`.
    static Result Load(const std::filesystem::path& file, uint64_t key, const NavMeshSettings& settings, NavMesh& mesh);
    // Writes the mesh under `key` (through a temporary file, so a reader
    // never meets half of one). False, with an error line, when it cannot.
    static bool Store(const std::filesystem::path& file, uint64_t key, const NavMesh& mesh);

    static constexpr uint32_t kFormat = 1;
};

}  // namespace platform
