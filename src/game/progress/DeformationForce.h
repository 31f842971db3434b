#pragma once
// One saved dent of a car's body; the record belongs to the vehicle package,
// which applies it.
#include "platform/vehicle/DeformationForce.h"

namespace game {

using DeformationForce = platform::DeformationForce;

}  // namespace game
