// The bot's hand on the screen: it presses the button captioned "Yes" (or
// named YesButton) that a player could press, with a click queued through
// Input, and leaves every other button alone.
#include <gtest/gtest.h>

#include "DialogAnswerer.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITestScene.h"

using namespace platform;

namespace {

class DialogAnswererTest : public test::UITest {
protected:
    // The button is given the address of `clicks`, so a Dialog must stay where it is until its
    // canvas is destroyed.
    struct Dialog {
        GameObject* canvas = nullptr;
        Button* button = nullptr;
        int clicks = 0;
    };
    // A question dialog with one button, `name` captioned `caption`.
    void MakeDialog(Dialog& d, const std::string& name, const std::string& caption) {
        d.canvas = MakeCanvas("Dialog", 10);
        d.button = MakeButton(d.canvas, name, {0.f, -200.f}, {300.f, 120.f}, &d.clicks);
        GameObject* text = CreateUIObject("Caption", &d.button->gameObject());
        text->AddComponent<Label>()->SetText(caption);
        world_.Step(1);
    }
    // The bot looks once, and the next frame routes what it queued.
    void Answer() {
        // The sum outlasts either interval, so one update is enough even straight after an earlier
        // press or scan.
        answerer_.Update(app::DialogAnswerer::kPressInterval + app::DialogAnswerer::kScanInterval);
        world_.Step(1);
    }
    app::DialogAnswerer answerer_;
};

TEST_F(DialogAnswererTest, PressesOnlyAYesThatAPlayerCouldPress) {
    struct Case {
        const char* what;
        const char* name;
        const char* caption;
        // Breaks the finished dialog in one way, or is null to leave it as made. A plain function
        // pointer, so the lambdas below can capture nothing.
        void (*change)(DialogAnswererTest::Dialog&);
        bool pressed;
    };
    const Case cases[] = {
        {"captioned Yes", "OkButton", "Yes", nullptr, true},
        {"any case", "OkButton", "YES", nullptr, true},
        {"named for it", "YesButton", "Take it", nullptr, true},
        {"No", "CancelButton", "No", nullptr, false},
        {"OK (a question with no yes in it)", "OkButton", "OK", nullptr, false},
        {"not interactable", "OkButton", "Yes", [](Dialog& d) { d.button->SetInteractable(false); }, false},
        {"under a group that takes no input", "OkButton", "Yes",
         [](Dialog& d) { d.canvas->AddComponent<CanvasGroup>()->SetInteractable(false); }, false},
        {"dialog closed", "OkButton", "Yes", [](Dialog& d) { d.canvas->SetActive(false); }, false},
        {"covered by another screen", "OkButton", "Yes",
         [](Dialog&) { MakeImage(MakeCanvas("Cover", 20), "Blocker", {0.f, 0.f}, {1920.f, 1080.f}); }, false},
    };
    // The cases share one answerer, so a press in one case is still behind it in the next; the
    // long update in Answer gets past that wait.
    for (const Case& c : cases) {
        Dialog d;
        MakeDialog(d, c.name, c.caption);
        if (c.change) c.change(d);
        // Gives the change a frame of its own before the bot looks.
        world_.Step(1);
        // A new capture for each case, so a press logged by an earlier one is not counted here.
        LogCapture log;
        Answer();
        EXPECT_EQ(d.clicks, c.pressed ? 1 : 0) << c.what;
        // Checked apart from the clicks: a press that the cover swallowed would leave the count at
        // 0 but still show in the log.
        EXPECT_EQ(log.Contains("Autopilot: pressed Yes"), c.pressed) << c.what;
        // The cover is not part of the Dialog, so it is found by name; left standing, it would
        // block any case added after it.
        if (GameObject* cover = GameObject::Find("Cover")) GameObject::DestroyImmediate(cover);
        GameObject::DestroyImmediate(d.canvas);
    }
}

TEST_F(DialogAnswererTest, WaitsForItsClickToLandBeforePressingAgain) {
    Dialog d;
    MakeDialog(d, "OkButton", "Yes");
    Answer();
    // Half the interval is too short for a second press, so the count stays at 1 although the
    // dialog is still up. The Answer below then takes the time since the first press past the full
    // interval, and the count goes to 2.
    answerer_.Update(app::DialogAnswerer::kPressInterval * 0.5f);
    world_.Step(1);
    EXPECT_EQ(d.clicks, 1);
    Answer();
    EXPECT_EQ(d.clicks, 2) << "a question still up later is answered again";
}

}  // namespace
