#pragma once
// The game scene's camera rig: the build shot, the fight shot with its lens, framing and shake
// profile, and the two-target group the fight shot frames.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace Vornik::QV::Truck {

// Puts the rig on the scene camera's object and hands its parts to the camera manager.
void AddCameraRig(eng::World& world, eng::Object& cameraObject);

}  // namespace Vornik::QV::Truck
