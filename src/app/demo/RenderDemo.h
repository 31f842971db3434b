#pragma once
// A small scene to look at: ground, a few boxes, a ramp, a car made of
// primitives, a camera and the sun. Returns the root object.
namespace platform {
class GameObject;
}  // namespace platform

namespace app {

platform::GameObject* BuildRenderDemo();

}  // namespace app
