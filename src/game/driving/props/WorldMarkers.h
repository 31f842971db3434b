/*
 * Declares empty Behaviour subclasses, each with nothing but the component macro in its body. They
 * override no callback and hold no state, so putting one on an object changes nothing by itself,
 * whatever its name suggests. Each class is paired with a registration line in WorldMarkers.cpp.
 */
#pragma once
// Component types of the driving scene that only name what an object is:
// no fields, no behaviour. Content may carry them; nothing reads them.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

// The macro takes the class's own name, so a marker copied from this one must change it in both
// places.
class AddForceToContact : public platform::Behaviour {
    TARMAQ_COMPONENT(AddForceToContact)
};
class BoostEnergy : public platform::Behaviour {
    TARMAQ_COMPONENT(BoostEnergy)
};
class ColliderInsideChecker : public platform::Behaviour {
    TARMAQ_COMPONENT(ColliderInsideChecker)
};
class ContactObject : public platform::Behaviour {
    TARMAQ_COMPONENT(ContactObject)
};
class DamageDealer : public platform::Behaviour {
    TARMAQ_COMPONENT(DamageDealer)
};
// Starts no timer and destroys nothing, despite the name.
class DelayDestroy : public platform::Behaviour {
    TARMAQ_COMPONENT(DelayDestroy)
};
class ExplosionArea : public platform::Behaviour {
    TARMAQ_COMPONENT(ExplosionArea)
};
class FxPlay : public platform::Behaviour {
    TARMAQ_COMPONENT(FxPlay)
};
class FxPoolObject : public platform::Behaviour {
    TARMAQ_COMPONENT(FxPoolObject)
};
class MiniMapRotateRegister : public platform::Behaviour {
    TARMAQ_COMPONENT(MiniMapRotateRegister)
};
class ObjectSpawner : public platform::Behaviour {
    TARMAQ_COMPONENT(ObjectSpawner)
};
class ParkingCarHelper : public platform::Behaviour {
    TARMAQ_COMPONENT(ParkingCarHelper)
};
class WayPointContainer : public platform::Behaviour {
    TARMAQ_COMPONENT(WayPointContainer)
};
class CollisionSoundMarker : public platform::Behaviour {
    TARMAQ_COMPONENT(CollisionSoundMarker)
};
class LaneContainerMarker : public platform::Behaviour {
    TARMAQ_COMPONENT(LaneContainerMarker)
};

}  // namespace game
