// Renders the garage off-screen and writes PNGs:
//   garage_shots /tmp/shots 2400 1080
// The cars tab with owned and locked cards, the upgrade panel of an owned
// car, the rims tab close-up, the paints tab, and the cars tab right after a
// purchase. Screen size from the command line (1920 x 1080 by default).
#include <cstdio>
#include <string>

#include "game/garage/DetailCarInfoUI.h"
#include "game/garage/DetailLazangInfoUI.h"
#include "game/garage/DetailPaintInfoUI.h"
#include "game/garage/GarageUI.h"
#include "game/garage/LazangShopItemUI.h"
#include "game/garage/PaintShopItemUI.h"
#include "game/garage/ShopItemCarUI.h"
#include "game/progress/UserProgress.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "support/ShotProgram.h"

using namespace platform;

int main(int argc, char** argv) {
    testing_support::ShotProgram shots;
    if (!shots.Open(argc, argv, "tarmaq-garage-shots", 1920, 1080)) return 1;
    ServiceSettings::Current().consentRequired = false;
    World& world = shots.world();

    game::UserProgress::SetMoney(30000);
    game::UserProgress::SetVehicleUnlocked(3, true);
    game::UserProgress::SetVehicleUnlockedSpeed(3, 1);
    game::UserProgress::SetVehicleUnlockedHandling(3, 2);
    game::UserProgress::SetVehicleStage(3, 3);
    if (!SceneManager::LoadSceneNow("GarageScene")) return 1;
    world.Step(90);
    game::GarageUI* g = game::GarageUI::staticScript.Get();
    if (!g) return 1;

    const std::string size = shots.SizeName();
    auto shot = [&](const char* name) { shots.Shot("garage-" + size + "-" + name + ".png"); };
    shot("cars");

    g->cachedCarShopItems()[2]->Select();  // car 3: owned, upgraded
    world.Step(60);
    shot("upgrade");

    g->lazangToggle->SetIsOn(true);
    g->cachedLazangShopItems()[2]->Select();
    world.Step(90);
    shot("rims");

    g->paintToggle->SetIsOn(true);
    g->cachedPaintShopItems()[1]->Select();
    world.Step(90);
    shot("paints");

    g->carToggle->SetIsOn(true);
    g->cachedCarShopItems()[1]->Select();  // car 2, bought at once
    world.Step(20);
    g->detailCarInfo->unlockBttn->Press();
    world.Step(40);
    shot("bought");
    return shots.ExitCode();
}
