#pragma once
// Builds the default on-screen driving controls: the six buttons and the
// wheel, laid out for a landscape screen at 1920 x 1080 canvas units. Content
// may place its own TouchDrivingButton and TouchSteeringWheel objects instead.
namespace platform {

class GameObject;
class Transform;

class TouchControls {
public:
    // Under `parent` (a canvas or a rect inside one), or on a canvas of its
    // own below the HUD when `parent` is null. Returns the root object.
    static GameObject* Build(Transform* parent = nullptr, int sortingOrder = -10);
};

}  // namespace platform
