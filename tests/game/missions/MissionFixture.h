#pragma once
// A mission in the shipped HUD over the test ground: the player's car, the
// HUD with its result screens, the mission offer, the loading screen and a
// mission controller, with zones and courses made per test.
#include <string>

#include "game/driving/HudFixture.h"
#include "game/flow/LevelLoader.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/MissionInvitationUI.h"
#include "game/services/ManagerAds.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/ServiceSettings.h"

namespace game::test {

class MissionTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Scenes load as in a headless run: a frame's end waits for the
        // scene's parse, so a load lands on the same frame however busy the
        // machine is (the result screens' tests load the garage).
        platform::SceneManager::SetReadyCheck([](bool) { return true; });
        car = SpawnPlayer();
        hud = MakeHud();
        ASSERT_TRUE(car && hud);
        ASSERT_NE(platform::Content::Instantiate("ui/MissionInvitationUI"), nullptr);
        invitation = MissionInvitationUI::Instance();
        ASSERT_NE(invitation, nullptr);
        controller = platform::GameObject::Create("MissionController")->AddComponent<MissionController>();
        Seconds(1.f);  // the car settles
    }
    // The ads manager with an interstitial loaded, so a request shows it.
    void MakeAds() {
        platform::ServiceSettings::Current() = platform::ServiceSettings{};
        platform::ServiceSettings::Current().platform = platform::RuntimePlatform::Desktop;
        platform::ServiceSettings::Current().loadDelay = 0.1;
        platform::GameObject::Create("ManagerAds")->AddComponent<ManagerAds>();
        Seconds(0.5f);
        ASSERT_TRUE(Mediation().IsInterstitialReady());
    }
    static platform::LocalMediationSdk& Mediation() { return platform::Services::Get().localMediation(); }

    // A zone of kind Z offering `mission`, listed with the controller.
    template <class Z>
    Z* MakeZone(const std::string& mission, const platform::Vec3& at = {0.f, 0.f, -30.f}) {
        platform::GameObject* go = platform::GameObject::Create("Zone_" + mission);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        Z* zone = go->AddComponent<Z>();
        zone->mission.SetName("missions/" + mission);
        platform::GameObject* exit = platform::GameObject::Create("ExitPoint", &go->transform());
        zone->existLocation = &exit->transform();
        controller->missionPool.emplace_back("missions/" + mission);
        controller->missionActivators.emplace_back(zone);
        return zone;
    }
    // The car's first collider, as zones and checkers see it.
    platform::Collider& CarCollider() { return *car->GetComponent<platform::Collider>(); }
    static bool Up(const platform::Component* screen) { return screen && screen->gameObject().activeInHierarchy(); }

    platform::VehicleController* car = nullptr;
    TarmaqUI* hud = nullptr;
    MissionInvitationUI* invitation = nullptr;
    MissionController* controller = nullptr;
};

}  // namespace game::test
