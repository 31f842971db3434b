#pragma once
// Presses dents into a car's shell. Each body renderer gets its own finer
// copy of its mesh the first time it is dented; the shared mesh comes back on
// Clear(). Work happens only when a dent is added or the dents are reloaded.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/vehicle/DeformationForce.h"

namespace platform {

class MeshRenderer;
class Mesh;
class Transform;
struct Vertex;

class BodyDeformer {
public:
    struct Settings {
        float depthPerImpulse = 0.05f;  // m per unit of impulse / 10000
        float maxDepth = 0.16f;         // deepest a point of the shell is pushed in, all dents together
        float radius = 0.55f;
    };

    BodyDeformer(Transform& carRoot, const std::vector<MeshRenderer*>& renderers);
    ~BodyDeformer();

    void Apply(const DeformationForce& dent, const Settings& s);
    // Every renderer back to its undented mesh.
    void Clear();
    // How far the shell has been pushed in at its deepest point (tests, effects).
    float deepest() const { return deepest_; }

private:
    struct Shell;
    Transform& root_;
    std::vector<std::unique_ptr<Shell>> shells_;
    float deepest_ = 0.f;
};

}  // namespace platform
