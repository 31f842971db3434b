// The shop in the real game, headless: the shop bot opens it with the HUD's
// button and buys through its buttons; the store's sheet answers by setting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "platform/core/Paths.h"

namespace {

namespace fs = std::filesystem;

using GameRun = apptest::GameOutput;

fs::path DataDir(const std::string& name) { return platform::Paths::DataDir() / name; }

GameRun Game(const std::string& dataName, const std::string& args) { return apptest::Tarmaq(args, dataName); }

// The saved money; a save that never held any has none.
int Money(const std::string& dataName) {
    const GameRun r = Game(dataName, "save get user_money_");
    if (r.Has("no key 'user_money_'")) return 0;
    return r.exitCode == 0 ? std::stoi(r.output) : -1;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

constexpr const char* kShop = "--headless --seed 3 --seconds 25 --autopilot shop:";

}  // namespace

// The HUD's shop button opens the shop over the paused city with the money
// panel above it; pack 1 pays 10,000 once, this run and never again.
TEST(ShopRun, ThePack1BoughtFromTheHudsShopPays10000ExactlyOnce) {
    const GameRun r = Game("pack1", std::string(kShop) + "pack1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("ShopBot: pressing \"Shop\"")) << r.output;
    EXPECT_TRUE(r.Has("ShopBot: shop open, time scale 0, money panel sort order 2, remove-ads offer shown"))
        << r.output;
    EXPECT_EQ(r.Occurrences("Purchase Complete - Product: packshop1_099"), 1) << r.output;
    EXPECT_TRUE(r.Has("ShopBot: shop closed, time scale 1, money panel sort order 0")) << r.output;
    EXPECT_EQ(Money("pack1"), 10000);

    const GameRun next = Game("pack1", "--headless --seed 3 --seconds 12");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_TRUE(next.Has("In-App Purchasing successfully initialized")) << next.output;
    EXPECT_FALSE(next.Has("Purchase Complete")) << next.output;
    EXPECT_EQ(Money("pack1"), 10000);
}

// With stand-ins that wait for a player, the store's own sheet comes up over
// the shop and the purchase goes through when its Buy button is clicked.
TEST(ShopRun, ThePurchaseSheetWaitsForAClickOnBuy) {
    const GameRun r = Game("sheet", std::string(kShop) + "pack2 --service headless=false");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t sheet = r.output.find("Store: purchase sheet for packshop2_199 at $1.99");
    const size_t click = r.output.find("Purchase sheet: the player chose \"Buy\"");
    ASSERT_NE(sheet, std::string::npos) << r.output;
    ASSERT_NE(click, std::string::npos) << r.output;
    EXPECT_LT(sheet, click);
    EXPECT_NE(r.output.find("Purchase Complete - Product: packshop2_199", click), std::string::npos) << r.output;
    EXPECT_EQ(Money("sheet"), 24000);
}

TEST(ShopRun, ACancelledOrFailedPurchaseGrantsNothingAndSaysWhy) {
    struct Case {
        const char* name;
        const char* services;
        const char* failure;
    } cases[] = {
        {"cancel", "--service purchase_outcome=cancel",
         "Purchase failed - Product: 'packshop1_099', PurchaseFailureReason: UserCancelled"},
        {"declined", "--service purchase_outcome=fail",
         "Purchase failed - Product: 'packshop1_099', PurchaseFailureReason: PaymentDeclined"},
        {"unavailable", "--service purchase_outcome=fail --service purchase_fail_reason=product_unavailable",
         "Purchase failed - Product: 'packshop1_099', PurchaseFailureReason: ProductUnavailable"},
    };
    for (const Case& c : cases) {
        const std::string data = std::string("failed-") + c.name;
        const GameRun r = Game(data, std::string(kShop) + "pack1 " + c.services);
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
        EXPECT_TRUE(r.Has(std::string("[error] ") + c.failure)) << c.name << "\n" << r.output;
        EXPECT_FALSE(r.Has("Purchase Complete")) << c.name;
        EXPECT_EQ(Money(data), 0) << c.name;
        // Nothing is left for a later start to deliver.
        EXPECT_FALSE(Game(data, "--headless --seed 3 --seconds 8").Has("Purchase Complete")) << c.name;
    }
}

// Ad removal hides its offer, now and at every later start, and the next
// moment that asks for an interstitial (back to the garage) shows none.
TEST(ShopRun, RemovedAdsHideTheOfferAndNoInterstitialShowsAfterwards) {
    const GameRun r = Game("removeads", std::string(kShop) + "removeads");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Occurrences("Purchase Complete - Product: removeads_099"), 1) << r.output;
    const size_t asked = r.output.find("ShopBot: pressing \"OkButton\"");
    ASSERT_NE(asked, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ManagerAds: ads removed, no interstitial", asked), std::string::npos) << r.output;
    EXPECT_EQ(Occurrences(ReadFile(DataDir("removeads") / "analytics.jsonl"), "\"SHOW_INTER\""), 0);
    EXPECT_EQ(Game("removeads", "save get IAP_rmads").output, "true\n");

    const GameRun later = Game("removeads", std::string(kShop) + "look");
    ASSERT_EQ(later.exitCode, 0) << later.output;
    EXPECT_TRUE(later.Has("ShopBot: shop open, time scale 0, money panel sort order 2, remove-ads offer hidden"))
        << later.output;
}

// The store has taken the money and the game is killed before it hears of
// it: the next start delivers the purchase once, the one after that not again.
TEST(ShopRun, APurchaseKilledBetweenPaymentAndGrantIsGrantedOnceAtTheNextStart) {
    const fs::path data = DataDir("killed");
    fs::create_directories(data);
    const fs::path log = data / "first-run.log";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        setenv("TARMAQ_LOG", "1", 1);
        // The payment is delivered only after a day: the kill comes first.
        execl(TARMAQ_EXE, TARMAQ_EXE, "--data-dir", data.c_str(), "--headless", "--seed", "3", "--seconds", "100000",
              "--autopilot", "shop:pack1", "--service", "purchase_delay=86400", static_cast<char*>(nullptr));
        _exit(127);
    }
    bool paid = false;
    for (int i = 0; i < 1200 && !paid; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        paid = ReadFile(log).find("Store: paid for packshop1_099") != std::string::npos;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(paid) << ReadFile(log);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(ReadFile(log).find("Purchase Complete") != std::string::npos) << ReadFile(log);
    EXPECT_NE(ReadFile(data / "store_transactions.json").find("packshop1_099"), std::string::npos);
    EXPECT_EQ(Money("killed"), 0);

    const GameRun next = Game("killed", "--headless --seed 3 --seconds 12");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.Occurrences("Purchase Complete - Product: packshop1_099"), 1) << next.output;
    EXPECT_EQ(Money("killed"), 10000);

    const GameRun after = Game("killed", "--headless --seed 3 --seconds 12");
    ASSERT_EQ(after.exitCode, 0) << after.output;
    EXPECT_FALSE(after.Has("Purchase Complete")) << after.output;
    EXPECT_EQ(Money("killed"), 10000);
}
