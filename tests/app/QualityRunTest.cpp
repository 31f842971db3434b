// The window the game opens at each stored quality level: LOW, the weak
// phone's level, asks for a frame buffer without multisampling, the others
// for four samples a pixel (what the driver gives may be fewer).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameRun.h"
#include "platform/core/Paths.h"
#include "platform/save/SettingsStore.h"

TEST(QualityRun, TheWindowIsMultisampledAsTheStoredLevelSays) {
    struct Case {
        int level;
        const char* asked;
    };
    for (const Case c : {Case{0, "(0x asked)"}, Case{1, "(4x asked)"}, Case{2, "(4x asked)"}}) {
        const std::filesystem::path dir = platform::Paths::DataDir() / ("quality" + std::to_string(c.level));
        std::filesystem::create_directories(dir);
        platform::SettingsStore(dir / "settings.db").SetInt("quality_level", c.level);
        // Not --headless: a window as on a desktop or a phone, drawn off screen.
        const apptest::GameOutput r =
            apptest::RunGame("--data-dir '" + dir.string() + "' --scene GameScene --frames 3 --width 320 --height 240 " +
                                 "--screenshot '" + (dir / "shot.png").string() + "'",
                             "SDL_VIDEODRIVER=offscreen");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.Count("Quality: (LOW|NORMAL|HIGH)"), 1u) << r.output;
        EXPECT_TRUE(r.Has(c.asked)) << "level " << c.level << ":\n" << r.output;
        if (c.level == 0) {
            EXPECT_TRUE(r.Has("0x multisampling (0x asked)")) << r.output;
        }
    }
}
