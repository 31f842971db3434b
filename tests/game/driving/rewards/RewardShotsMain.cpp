// Renders the free-ride messages and the bonus offer over the city,
// off-screen, and writes PNGs:
//   reward_shots /tmp/shots 2400 1080
// One picture of the four live messages at once (a record drift, a record
// jump, a speed capture and three cash pickups), one of the bonus offer.
#include <cstdio>
#include <string>

#include "game/driving/rewards/BonusFreeRewardUI.h"
#include "game/driving/rewards/RewardType.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/ShotProgram.h"
#include "platform/ui/UISystem.h"

using namespace platform;
using GC = game::GameConstants;
using game::RewardType;

int main(int argc, char** argv) {
    testing_support::ShotProgram shots;
    if (!shots.Open(argc, argv, "tarmaq-reward-shots")) return 1;
    World& world = shots.world();
    UISystem::Get();
    PhysicsWorld::Get();
    if (!SceneManager::LoadSceneNow("GameScene") || !Content::Instantiate("ui/BonusFreeRewardUI")) return 1;
    world.Step(120);

    const std::string size = shots.SizeName();
    auto shot = [&](const std::string& name) { shots.Shot(name + "-" + size + ".png"); };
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

    return shots.ExitCode();
}
