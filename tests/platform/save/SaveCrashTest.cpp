/*
 * Checks that a save survives SIGKILL at a random moment. Each round forks a child that writes
 * rising numbers and reports each through a pipe, kills it, then reopens the file and compares it
 * with the last report. The file is kept between rounds, so every round also starts from what the
 * previous kill left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/core/Log.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveTestDir.h"

namespace platform {
namespace {

using test::SaveTestDir;
using SaveCrashTest = SaveTestDir;

// In the child: write ever larger values and report each one once its write
// has returned. Never returns.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& path, int start, int reportFd) {
    SaveFile save(path);
    for (int i = start;; ++i) {
        // A list big enough that the kill often lands inside its write.
        if (!save.SetJson("deform_id_1", nlohmann::json::array_t(256, i))) _exit(3);
        if (!save.SetInt("user_money_", i)) _exit(3);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST_F(SaveCrashTest, KilledWriterNeverLosesACommittedValue) {
    const unsigned seed = std::random_device{}();
    // Puts the seed in any failure message, so that the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    int money = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(File(), money + 1, fds[1]);
        }
        // The parent must give up its write end, or the draining loop below would never see the
        // end of the pipe.
        close(fds[1]);

        int reported = 0;
        // Waits for the first report, so at least one pair is committed before the kill.
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Tells a real kill from a child that left through _exit after a failed write.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself, status " << status;
        for (int value; read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) reported = value;
        close(fds[0]);

        LogCapture log;
        SaveFile save(File());
        ASSERT_TRUE(save.Persistent());
        EXPECT_EQ(log.CountErrors(), 0);
        // The child may have committed one more value than it lived to report.
        money = save.GetInt("user_money_", -1);
        EXPECT_TRUE(money == reported || money == reported + 1) << "stored " << money << ", reported " << reported;
        const nlohmann::json dents = save.GetJson("deform_id_1");
        ASSERT_TRUE(dents.is_array());
        ASSERT_EQ(dents.size(), 256u);
        const int dentsValue = dents.front().get<int>();
        // If money is 42, the list holds 42, or 43 when the kill came between the two writes.
        EXPECT_TRUE(dentsValue == money || dentsValue == money + 1) << dentsValue;
        EXPECT_EQ(dents, nlohmann::json(nlohmann::json::array_t(256, dentsValue)));
    }
}

}  // namespace
}  // namespace platform
