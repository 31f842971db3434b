// Renders the garage off-screen and writes PNGs:
//   garage_shots /tmp/shots 2400 1080
// The cars tab with owned and locked cards, the upgrade panel of an owned
// car, the rims tab close-up, the paints tab, and the cars tab right after a
// purchase. Screen size from the command line (1920 x 1080 by default).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Screenshot.h"
#include "platform/save/SaveFile.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "support/OffscreenStage.h"

using namespace platform;

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp";
    std::filesystem::create_directories(out);
    const auto data = std::filesystem::temp_directory_path() / "tarmaq-garage-shots";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Paths::SetDataDir(data);
    Paths::SetContentDir(TARMAQ_CONTENT_DIR);
    SaveFile::OpenDefault(data / "save.db");
    ServiceSettings::Current().consentRequired = false;

    testing_support::OffscreenStage stage;
    if (!stage.Open(argc > 3 ? std::atoi(argv[2]) : 1920, argc > 3 ? std::atoi(argv[3]) : 1080)) return 1;
    World& world = *stage.world;

    game::UserProgress::SetMoney(30000);
    game::UserProgress::SetVehicleUnlocked(3, true);
    game::UserProgress::SetVehicleUnlockedSpeed(3, 1);
    game::UserProgress::SetVehicleUnlockedHandling(3, 2);
    game::UserProgress::SetVehicleStage(3, 3);
    if (!SceneManager::LoadSceneNow("GarageScene")) return 1;
    world.Step(90);
    game::GarageUI* g = game::GarageUI::staticScript.Get();
    if (!g) return 1;

    bool ok = true;
    const std::string size = std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
    auto shot = [&](const char* name) {
        const std::string file = (out / ("garage-" + size + "-" + name + ".png")).string();
        ok = Screenshot::Save(file) && ok;
        std::printf("%s\n", file.c_str());
    };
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
    return ok ? 0 : 1;
}
