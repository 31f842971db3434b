// Renders the free-ride messages and the bonus offer over the city,
// off-screen, and writes PNGs:
//   reward_shots /tmp/shots 2400 1080
// One picture of the four live messages at once (a record drift, a record
// jump, a speed capture and three cash pickups), one of the bonus offer.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/driving/rewards/BonusFreeRewardUI.h"
#include "game/driving/rewards/RewardType.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screenshot.h"
#include "support/OffscreenStage.h"
#include "platform/ui/UISystem.h"

using namespace platform;
using GC = game::GameConstants;
using game::RewardType;

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp";
    const int width = argc > 2 ? std::atoi(argv[2]) : 1280;
    const int height = argc > 3 ? std::atoi(argv[3]) : 720;
    std::filesystem::create_directories(out);
    const auto data = std::filesystem::temp_directory_path() / "tarmaq-reward-shots";
    std::filesystem::remove_all(data);
    Paths::SetDataDir(data);

    testing_support::OffscreenStage stage;
    if (!stage.Open(width, height)) return 1;
    World& world = *stage.world;
    UISystem::Get();
    PhysicsWorld::Get();
    if (!SceneManager::LoadSceneNow("GameScene") || !Content::Instantiate("ui/BonusFreeRewardUI")) return 1;
    world.Step(120);

    bool ok = true;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    auto shot = [&](const std::string& name) {
        const std::string file = (out / (name + "-" + size + ".png")).string();
        ok = Screenshot::Save(file) && ok;
        std::printf("%s\n", file.c_str());
    };
    Bus::Broadcast(GC::PLAYER_DRIFT_REWARD_EVENT, RewardType::DRIFT_DURATION, 27.4f, 1.f);
    Bus::Broadcast(GC::PLAYER_IN_AIR_REWARD_EVENT, RewardType::IN_AIR_DURATION, 2.37f, 10.f);
    Bus::Broadcast(GC::PLAYER_SPEED_REWARD_EVENT, RewardType::SPEED_EXEED, 84.66f, 70.f);
    for (int i = 0; i < 3; ++i) Bus::Broadcast(GC::CASH_RECEIVE_REWARD_EVENT);
    world.Step(2);
    shot("reward-messages");

    world.Step(180);  // the messages are gone
    game::BonusFreeRewardUI::Show(1250, nullptr, true);
    world.Step(40);
    shot("reward-bonus");

    return ok ? 0 : 1;
}
