#pragma once
// What fills the services' slots on the desktop: the local stand-ins, the
// desktop's Android plug-ins as the registry's resolver, and the stand-ins'
// own screens drawn in the game (the house-ad overlay, the purchase sheet).
#include <string>

namespace platform {

class Services;
enum class ServiceScreens;

// The desktop's installer (Services::SetInstaller).
void InstallDesktopServices(Services& services);

enum class StandIns { Everywhere, WhereEmpty };
// Puts the local stand-in into every slot, or only into the empty ones;
// returns the names of the slots it filled when only the empty ones
// ("mediation, consent"), else nothing.
std::string InstallLocalStandIns(Services& services, StandIns where);

// The stand-ins' screens: the house-ad overlay once the local ad and
// consent stand-ins fill their slots, the purchase sheet once the local
// store does. Nothing for a slot that another implementation fills: it
// draws its own.
void EnsureStandInScreens(Services& services, ServiceScreens which);

}  // namespace platform
