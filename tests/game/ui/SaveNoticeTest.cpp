/*
 * Checks the message that tells the player progress is not being saved. FullDisk makes writes fail
 * for as long as it lives, and the notice picks up the failure from the save file on its next
 * frame, even when the disk has room again. It shows for showSeconds and then goes, and a second
 * copy from a later scene must not repeat it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/SaveNotice.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"
#include "platform/ui/Label.h"
#include "support/FreshSave.h"
#include "support/FullDisk.h"

using namespace game;

namespace {

constexpr float kFrame = 1.f / 60.f;

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::OpenFreshSave();
        platform::Time::Reset();
        // Built here and not as a plain member, so that the world starts after the fresh save and
        // the clock reset.
        world_ = std::make_unique<platform::World>();
    }
    void TearDown() override { world_.reset(); }
    // Rounds to the nearest frame, so Seconds(kFrame) is exactly one step: 1 + 0.5 is cut to 1.
    void Seconds(float s) { world_->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    SaveNotice* Place() {
        platform::Content::Instantiate("ui/SaveNotice");
        return SaveNotice::Instance();
    }
    bool Up(SaveNotice* notice) const { return notice->panel->activeSelf(); }

    std::filesystem::path dir_;
    std::unique_ptr<platform::World> world_;
};

TEST_F(SaveNoticeTest, ASaveThatCannotBeWrittenIsToldOnceAndForAFewSeconds) {
    platform::SaveFile::Default().SetInt("user_money_", 5000);
    {
        testing_support::FullDisk full;
        // Opens the same save again while writes fail. The failure happens before the notice
        // exists, so the notice has to learn of it from the save file's state.
        platform::SaveFile::OpenDefault(dir_ / "save.db");  // the game's start on a full disk
    }
    // Starts after the failed open, so the error count at the end covers the notice and not the
    // save file's own messages.
    platform::LogCapture log;
    SaveNotice* notice = Place();
    ASSERT_NE(notice, nullptr);
    Seconds(kFrame);
    EXPECT_TRUE(Up(notice));
    EXPECT_EQ(notice->message->text(), "Progress is not being saved: the save file cannot be written.");
    EXPECT_TRUE(log.Has("Notice: Progress is not being saved: the save file cannot be written."));

    // Stops about half a second before the notice is due to go. The next full second then passes
    // that point by about as much.
    Seconds(notice->showSeconds - 0.5f);
    EXPECT_TRUE(Up(notice));
    Seconds(1.f);
    EXPECT_FALSE(Up(notice));

    // The next scene brings its own copy, which goes; nothing is told again.
    const platform::Ref<platform::GameObject> copy(platform::Content::Instantiate("ui/SaveNotice"));
    // Longer than the new copy needs to remove itself, and long enough for a repeated message to
    // show.
    Seconds(10.f);
    EXPECT_FALSE(Up(notice));
    EXPECT_EQ(SaveNotice::Instance(), notice);
    EXPECT_FALSE(copy);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(SaveNoticeTest, NothingIsShownUntilAWriteFails) {
    SaveNotice* notice = Place();
    ASSERT_NE(notice, nullptr);
    Seconds(5.f);
    EXPECT_FALSE(Up(notice));
    EXPECT_FALSE(notice->shown());
    {
        testing_support::FullDisk full;
        // The failure comes from an ordinary write here, not from opening the file, and must lead
        // to the same message.
        platform::SaveFile::Default().SetInt("user_money_", 10);  // the disk filled up while playing
    }
    Seconds(kFrame);
    EXPECT_TRUE(Up(notice));
    EXPECT_EQ(notice->message->text(), "Progress is not being saved: the save file cannot be written.");
}

}  // namespace
