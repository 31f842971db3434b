// The game on an OpenGL ES 3.0 context, as a phone gives it: the city from
// the spawn point rendered off-screen with --gles, read back from its PNG.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "GameRun.h"
#include "platform/core/Paths.h"

namespace {

apptest::GameOutput RunGame(const std::string& args) { return apptest::RunGame(args, "SDL_VIDEODRIVER=offscreen"); }

}  // namespace

TEST(GlesRun, TheCityRendersOnAnEsContext) {
    const std::filesystem::path dir = platform::Paths::DataDir();
    const std::string shot = (dir / "city-gles.png").string();
    const apptest::GameOutput r = RunGame("--data-dir '" + (dir / "gles").string() + "' --gles --seed 3 --scene GameScene --frames 20 " +
                          "--width 320 --height 240 --screenshot '" + shot + "'");
    if (r.Has("No window (")) GTEST_SKIP() << "this machine gives no OpenGL ES 3.0 context:\n" << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("OpenGL ES 3.")) << "not an ES context:\n" << r.output;
    ASSERT_TRUE(r.Has("Screenshot written to")) << r.output;

    int w = 0, h = 0, channels = 0;
    stbi_uc* px = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << shot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // Sky above, road, buildings and cars below: a rendered city has many
    // colours, a frame that drew nothing (or only the clear) has one or two.
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; ++i) {
        const stbi_uc* c = px + size_t(i) * 4;
        colours.insert(uint32_t(c[0] >> 3) << 10 | uint32_t(c[1] >> 3) << 5 | uint32_t(c[2] >> 3));
    }
    const stbi_uc* top = px + size_t(w / 2) * 4;
    const stbi_uc* bottom = px + (size_t(h - 1) * w + w / 2) * 4;
    const bool sameRow = top[0] == bottom[0] && top[1] == bottom[1] && top[2] == bottom[2];
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_FALSE(sameRow) << "the sky and the ground came out the same colour";
}
