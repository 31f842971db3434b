// Renders the city with its HUD off-screen and writes PNGs:
//   hud_shots /tmp/shots 2400 1080
// The HUD in free ride, with no nitro left, the first and the second start
// banner half-way through a mission start, the running mission, and the
// quit question. Screen size from the command line (1280 x 720 by default).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/driving/hud/TarmaqUI.h"
#include "game/progress/PlayingMode.h"
#include "game/progress/UserProgress.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/Screenshot.h"
#include "support/OffscreenStage.h"
#include "platform/save/SaveFile.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp";
    std::filesystem::create_directories(out);
    const auto data = std::filesystem::temp_directory_path() / "tarmaq-hud-shots";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Paths::SetDataDir(data);
    Paths::SetContentDir(TARMAQ_CONTENT_DIR);
    SaveFile::OpenDefault(data / "save.db");

    testing_support::OffscreenStage stage;
    if (!stage.Open(argc > 3 ? std::atoi(argv[2]) : 1280, argc > 3 ? std::atoi(argv[3]) : 720)) return 1;
    World& world = *stage.world;

    game::UserProgress::SetMoney(48250);
    if (!SceneManager::LoadSceneNow("GameScene")) return 1;
    Content::Instantiate("ui/YesNoPopup");
    world.Step(120);
    game::TarmaqUI* hud = game::TarmaqUI::staticScript.Get();
    VehicleController* car = VehicleManager::Get().playerVehicle();
    if (!hud || !car) return 1;

    bool ok = true;
    const std::string size = std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
    auto shot = [&](const char* name) {
        const std::string file = (out / ("hud-" + size + "-" + name + ".png")).string();
        ok = Screenshot::Save(file) && ok;
        std::printf("%s\n", file.c_str());
    };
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

    return ok ? 0 : 1;
}
