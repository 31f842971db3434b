/*
 * Checks the rebindable controls first as a plain value and then through the running input step.
 * The value tests cover conflicts between actions, reset, and the JSON form with its error
 * messages, and need no world. The last test copies the live bindings, edits the copy, hands it
 * back with SetBindings, then queues key events and steps frames to see which actions respond.
 */
#include "platform/input/InputBindings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "InputFixture.h"

namespace inputtest {
namespace {

using A = InputAction;

TEST(InputBindings, BindingAKeyTakesItFromTheActionThatHadIt) {
    InputBindings b;
    // Depends on the defaults giving H to the horn: BindKey returns the action that lost the key,
    // or nullopt when none did.
    EXPECT_EQ(b.BindKey(A::Throttle, SDL_SCANCODE_H), A::Horn);
    EXPECT_EQ(b.KeyOwner(SDL_SCANCODE_H), A::Throttle);
    EXPECT_EQ(b.KeysText(A::Horn), "none");
    EXPECT_EQ(b.KeysText(A::Throttle), "H") << "the throttle's old keys are let go";
    EXPECT_EQ(b.KeyOwner(SDL_SCANCODE_W), std::nullopt);
    EXPECT_EQ(b.PadText(A::Throttle), "+righttrigger") << "the controller side is left alone";

    EXPECT_EQ(b.BindKey(A::Throttle, SDL_SCANCODE_H), std::nullopt) << "its own key is no conflict";
    EXPECT_EQ(b.BindKey(A::Throttle, SDL_SCANCODE_Q), std::nullopt) << "a free key";
    EXPECT_EQ(b.KeyOwner(SDL_SCANCODE_H), std::nullopt);

    EXPECT_EQ(b.BindPad(A::Throttle, PadInput::Button(SDL_CONTROLLER_BUTTON_A)), A::Handbrake);
    EXPECT_EQ(b.PadText(A::Handbrake), "none");
    // The false picks the negative half of the stick axis, which steers left by default, so each
    // half of one axis is a binding of its own.
    EXPECT_EQ(b.BindPad(A::SteerRight, PadInput::Axis(SDL_CONTROLLER_AXIS_LEFTX, false)), A::SteerLeft);
    EXPECT_EQ(b.BindKey(A::Horn, SDL_SCANCODE_UNKNOWN), std::nullopt);
    EXPECT_EQ(b.KeysText(A::Horn), "none") << "no key is no binding";

    b.ResetToDefaults();
    EXPECT_EQ(b, InputBindings::Defaults());
    EXPECT_EQ(b.KeysText(A::Nitro), "Left Shift / Right Shift / N");
}

TEST(InputBindings, StoredFormReadsBackAndLeavesOutActionsAtTheirDefaults) {
    InputBindings b;
    b.BindKey(A::Lights, SDL_SCANCODE_F);
    b.BindPad(A::Nitro, PadInput::Axis(SDL_CONTROLLER_AXIS_RIGHTY, true));
    std::string problem;
    // Going through dump and parse compares what survives as text, not just the JSON object in
    // memory.
    const auto back = InputBindings::FromJson(nlohmann::json::parse(b.ToJson().dump()), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, b);

    const auto partial = InputBindings::FromJson(nlohmann::json::parse(R"({"horn": {"keys": ["J"]}})"), problem);
    ASSERT_TRUE(partial) << problem;
    EXPECT_EQ(partial->KeysText(A::Horn), "J");
    EXPECT_EQ(partial->PadText(A::Horn), "b");
    EXPECT_EQ(partial->Get(A::Throttle), InputBindings::Defaults().Get(A::Throttle));
}

TEST(InputBindings, ABadStoredValueIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* json;
        // A fragment that must occur somewhere in the problem text, so the rest of the wording may
        // change freely.
        const char* named;
    } cases[] = {
        {R"([1, 2])", "not a JSON object"},
        {R"({"fly": {"keys": ["W"]}})", "\"fly\" is no action"},
        {R"({"horn": "H"})", "\"horn\" is not an object"},
        {R"({"horn": {"keys": ["Hoot"]}})", "\"horn/keys\" names \"Hoot\""},
        {R"({"horn": {"keys": [7]}})", "\"horn/keys\" holds 7"},
        {R"({"horn": {"keys": ["A", "B", "C", "D"]}})", "at most 3"},
        {R"({"horn": {"pad": ["+sideways"]}})", "\"horn/pad\" names \"+sideways\""},
        {R"({"horn": {"keys": ["W"]}})", "\"W\" is bound to both \"throttle\" and \"horn\""},
        {R"({"horn": {"pad": ["a"]}})", "\"a\" is bound to both \"handbrake\" and \"horn\""},
    };
    // Conflicts are judged after defaults fill the gaps: giving only the horn "W" still collides
    // with the throttle, which the document never mentions.
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(InputBindings::FromJson(nlohmann::json::parse(c.json), problem)) << c.json;
        EXPECT_NE(problem.find(c.named), std::string::npos) << c.json << " -> " << problem;
    }
}

// Rebound keys drive at the next frame; the keys they replaced no longer do.
TEST_F(InputTest, ReboundKeysDriveAndTheOldOnesStopDriving) {
    InputBindings b = controls().bindings();
    b.BindKey(A::Throttle, SDL_SCANCODE_H);  // from the horn
    b.BindKey(A::Camera, SDL_SCANCODE_W);    // from nothing: W went with the throttle
    // Edits to the copy reach the controls only here.
    controls().SetBindings(b);
    Key(SDL_SCANCODE_H, true);
    Frame();
    EXPECT_EQ(now().throttle, 1.f);
    EXPECT_FALSE(now().horn);
    Key(SDL_SCANCODE_H, false);
    Key(SDL_SCANCODE_W, true);
    Frame();
    EXPECT_EQ(now().throttle, 0.f);
    EXPECT_TRUE(now().cameraNext);
    // W is still held in this frame, so only the press edge has passed.
    Frame();
    EXPECT_FALSE(now().cameraNext) << "an edge lasts one frame";

    b.BindKey(A::SteerRight, SDL_SCANCODE_K);
    // The copy still carries the H and W changes, so this adds K to them.
    controls().SetBindings(b);
    Key(SDL_SCANCODE_K, true);
    // Thirty frames of 1/60 s give the steering half a second to build up.
    Frame(30);
    EXPECT_GT(now().steer, 0.5f) << "a rebound steering key ramps like the old one";
    EXPECT_FALSE(controls().lightsPressed());
    Key(SDL_SCANCODE_L, true);
    Frame();
    EXPECT_TRUE(controls().lightsPressed());
}

}  // namespace
}  // namespace inputtest
