// Renders the city with its HUD off-screen and writes PNGs:
//   hud_shots /tmp/shots 2400 1080
// The HUD in free ride, with no nitro left, the first and the second start
// banner half-way through a mission start, the running mission, and the
// quit question. Screen size from the command line (1280 x 720 by default).
#include <string>

#include "game/driving/hud/TarmaqUI.h"
#include "game/progress/PlayingMode.h"
#include "game/progress/UserProgress.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/minimap/Minimap.h"
#include "support/ShotProgram.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

int main(int argc, char** argv) {
    testing_support::ShotProgram shots;
    if (!shots.Open(argc, argv, "tarmaq-hud-shots")) return 1;
    World& world = shots.world();

    game::UserProgress::SetMoney(48250);
    if (!SceneManager::LoadSceneNow("GameScene")) return 1;
    Content::Instantiate("ui/YesNoPopup");
    world.Step(120);
    game::TarmaqUI* hud = game::TarmaqUI::staticScript.Get();
    VehicleController* car = VehicleManager::Get().playerVehicle();
    if (!hud || !car) return 1;

    const std::string size = shots.SizeName();
    auto shot = [&](const char* name) { shots.Shot("hud-" + size + "-" + name + ".png"); };
    shot("city");

    car->SetNitroCount(0);
    world.Step(2);
    shot("no-nitro");
    hud->OnAdsGetNoSTimesBttn();

    // A parking mission starting, as its zone sets it up.
    game::UserProgress::SetPlayingMode(game::PlayingMode::MissionMode);
    if (Minimap* map = Minimap::Active()) map->Hide();
    hud->SetQuitMissionButton(true);
    hud->ShowMissionTimer();
    hud->ShowMissionCollision();
    car->SetCanControl(false);
    hud->AnimateStartMissionMessage("PARKING 01", [hud, car] {
        car->SetCanControl(true);
        hud->StartMissionTimer(60.f, nullptr);
        hud->StartMissionCollision(5, nullptr);
    });
    world.Step(60);  // 1.0 s: the first banner holds
    shot("banner-first");
    world.Step(40);  // 1.67 s: the second has arrived
    shot("banner-second");
    world.Step(180);
    shot("mission");
    hud->OnQuitMissionBttn();
    world.Step(30);
    shot("quit-question");

    return shots.ExitCode();
}
