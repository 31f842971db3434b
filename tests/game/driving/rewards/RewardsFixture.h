/*
 * Builds a small world for reward tests and gives them ways to move it on and read the results.
 * SetUp makes the world first, then the objects in it, and runs one frame before the test acts.
 * Tests raise rewards, let time pass with Seconds, and check Pool, the saved progress and the
 * messages found by Shown. Those messages live in the world, so a handle to one is good only until
 * TearDown resets it.
 */
#pragma once
// A fresh save and world with what the free-ride rewards pay into and show
// on: the bonus pool, the effects manager, a HUD with its money dock (so
// payments wait for the flying notes, as in the game) and the shipped
// reward messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/driving/VFXManager.h"
#include "game/driving/hud/TarmaqUI.h"
#include "game/driving/rewards/BonusFreeRewardManager.h"
#include "game/progress/UserProgress.h"
#include "game/support/GameTestSupport.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace game::test {

class RewardsTest : public ProgressTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        ProgressTest::SetUp();
        platform::Time::SetTimeScale(1.f);
        world = std::make_unique<platform::World>();
        log = std::make_unique<platform::LogCapture>();
        platform::GameObject::Create("BonusPool")->AddComponent<BonusFreeRewardManager>();
        ASSERT_NE(platform::Content::Instantiate("ui/VFXManager"), nullptr);
        platform::GameObject* hud = platform::CreateUIObject("HUD");
        hud->AddComponent<platform::Canvas>();
        platform::GameObject* dock = platform::CreateUIObject("MoneyDocker", hud);
        // The HUD is bare, so its dock is wired by hand, before the first frame runs.
        hud->AddComponent<TarmaqUI>()->moneyDocker = dock->GetComponent<platform::RectTransform>();
        messages = platform::Content::Instantiate("ui/RewardMessages");
        ASSERT_NE(messages, nullptr);
        world->Step(1);
    }
    void TearDown() override {
        world.reset();
        platform::Time::SetTimeScale(1.f);
        ProgressTest::TearDown();
    }

    void Seconds(float s) { world->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    int Pool() const { return BonusFreeRewardManager::Instance()->GetTotalReward(); }

    // One of the shipped messages ("DriftMessage", "AirMessage", ...).
    struct Message {
        platform::GameObject* go;
        bool shown() const { return go->activeSelf(); }
        std::string label() const { return Text("Label"); }
        std::string value() const { return Text("Value"); }
        float alpha() const { return go->GetComponent<platform::CanvasGroup>()->alpha(); }
        std::string Text(const char* name) const {
            platform::Transform* t = go->transform().Find(name);
            // A missing child gives "(none)", which makes a text check fail with a readable value.
            return t ? t->gameObject().GetComponent<platform::Label>()->text() : std::string("(none)");
        }
    };
    Message Shown(const std::string& holder) const {
        // The holder stays in place; its child named Message is the part that is shown and hidden.
        platform::Transform* t = messages->transform().Find(holder + "/Message");
        EXPECT_NE(t, nullptr) << holder;
        return Message{t ? &t->gameObject() : nullptr};
    }

    std::unique_ptr<platform::World> world;
    std::unique_ptr<platform::LogCapture> log;
    platform::GameObject* messages = nullptr;
};

}  // namespace game::test
