// Cash props and the pickup message.
#include <gtest/gtest.h>

#include "game/driving/rewards/Cash.h"
#include "game/driving/rewards/RewardsFixture.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using game::test::RewardsTest;
using platform::GameObject;

namespace {

class CashProps : public RewardsTest {
protected:
    static Cash* MakeCash(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
        return go->AddComponent<Cash>();
    }
    // A collider of `name`, on a child of a car when `onCar` (the player's
    // car unless `traffic`).
    static platform::Collider* Visitor(const char* name, bool onCar, bool traffic = false) {
        GameObject* root = GameObject::Create(std::string(name) + "Root");
        if (onCar) {
            auto* car = root->AddComponent<platform::VehicleController>();
            // The controller is there to be found, not to drive, so it is switched off.
            car->SetEnabled(false);
            if (!traffic) platform::VehicleManager::Get().SetPlayerVehicle(car);
        }
        GameObject* go = GameObject::Create(name, &root->transform());
        return go->AddComponent<platform::SphereCollider>();
    }
};

}  // namespace

TEST_F(CashProps, PickupsCloseTogetherAddUpInOneMessage) {
    platform::Collider* car = Visitor("Body", true);
    Cash* props[] = {MakeCash("Cash_01"), MakeCash("Cash_02"), MakeCash("Cash_03"), MakeCash("Cash_04")};
    // Each pickup comes 0.8 s after the last, inside the message's 2 s, so the amounts add up to 3
    // x 10 = 30.
    for (int i = 0; i < 3; ++i) {
        props[i]->OnTriggerEnter(*car);
        EXPECT_FALSE(props[i]->gameObject().activeSelf()) << "picked up, gone for good";
        Seconds(0.8f);
    }
    EXPECT_EQ(UserProgress::Money(), 30);
    EXPECT_TRUE(Shown("CashMessage").shown());
    EXPECT_EQ(Shown("CashMessage").value(), "30");

    // The message goes 2 s after the last pickup, on the real clock.
    platform::Time::SetTimeScale(0.f);
    // The loop already let 0.8 s pass after the third pickup. 1.1 more makes 1.9 s, still shown;
    // 0.2 more makes 2.1 s, gone.
    Seconds(1.1f);
    EXPECT_TRUE(Shown("CashMessage").shown());
    Seconds(0.2f);
    EXPECT_FALSE(Shown("CashMessage").shown());
    platform::Time::SetTimeScale(1.f);

    props[3]->OnTriggerEnter(*car);
    EXPECT_EQ(Shown("CashMessage").value(), "10") << "a new message starts from one pickup";
    int lines = 0;
    for (const auto& l : log->Lines()) lines += l.text == "Free ride: cash +10";
    // One line per pickup, although the four pickups made only two messages.
    EXPECT_EQ(lines, 4);
}

TEST_F(CashProps, OnlyThePlayersCarPicksCashUp) {
    Cash* cash = MakeCash("Cash_01");
    // Three ways to be refused: no car above the collider, the player's car but a collider named
    // testTrigger, and a car that is not the player's. The second call also registers a player's
    // car, so the third has one to differ from.
    cash->OnTriggerEnter(*Visitor("Ball", false));
    cash->OnTriggerEnter(*Visitor("testTrigger", true));
    cash->OnTriggerEnter(*Visitor("PoliceBody", true, /*traffic=*/true));
    EXPECT_TRUE(cash->gameObject().activeSelf());
    EXPECT_EQ(UserProgress::Money(), 0);
    EXPECT_FALSE(Shown("CashMessage").shown());
}
