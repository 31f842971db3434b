#pragma once
// A small HUD to look at: a money panel, a button, a slider, a radial gauge
// and a pair of toggles, on a canvas scaled from 1280 x 720. Returns the
// canvas object.
namespace platform {
class GameObject;
}  // namespace platform

namespace app {

platform::GameObject* BuildUIDemo();

}  // namespace app
