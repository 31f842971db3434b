#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include <nlohmann/json.hpp>

#include "platform/core/Paths.h"
#include "platform/save/DataDirLock.h"
#include "support/FullDisk.h"

using namespace apptest;

TEST(GameRun, BootsIntoTheCityAndTheAutopilotDrives) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 3 --seconds 40");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Scene \"SplashScene\" loaded")) << r.output;
    EXPECT_TRUE(r.Has("Scene \"GameScene\" loaded")) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
}

// A free ride from a fresh save: the bot drifts in a plaza, jumps off a
// kicker, takes a speed gate faster than the first level asks and drives
// through cash, and says so in the log.
TEST(GameRun, TheAutopilotsFreeRideDriftsJumpsTakesAGateAndPicksUpCash) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 7 --seconds 200", "free-ride");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;

    float drift = 0.f, air = 0.f;
    for (const auto& m : r.Matches(R"(Autopilot: drift at plaza \d+,\d+: ([0-9.]+) m)"))
        drift = std::max(drift, std::stof(m[1]));
    for (const auto& m : r.Matches(R"(Autopilot: jump: ([0-9.]+) s in the air)")) air = std::max(air, std::stof(m[1]));
    EXPECT_GE(drift, 10.f) << r.output;
    // Its first jump burns both nitro charges on the run-up and stays up a
    // little over 1.5 s, the shortest that earns anything; a frame or two
    // either way is physics, not a fault.
    EXPECT_GE(air, 1.45f) << r.output;

    const auto gates = r.Matches(R"(Autopilot: speed gate (SpeedGate_\d+) at ([0-9.]+) km/h \(target ([0-9]+) km/h\))");
    ASSERT_FALSE(gates.empty()) << r.output;
    EXPECT_EQ(gates.front()[3], "60") << "a fresh save starts at speed level 1";
    const auto fastEnough = [](const auto& m) { return std::stof(m[2]) > std::stof(m[3]); };
    EXPECT_TRUE(std::any_of(gates.begin(), gates.end(), fastEnough)) << r.output;

    EXPECT_GE(r.Matches(R"(Autopilot: cash Cash_\d+)").size(), 2u) << r.output;
    EXPECT_TRUE(r.Has("within 2 s of each other")) << "two props close together, taken in one go\n" << r.output;
}

// Further on, the HUD offers the bonus pool in a dialog; the bot answers it
// with a click on its Yes button, which the dialog takes as the player's.
// And the ride's books balance: every record, gate and accepted offer announced
// is what flew in as cash, each offer is exactly what went into the pool
// since the one before, and the save holds the cash pickups plus what flew in.
TEST(GameRun, TheFreeRidesBonusOfferIsTakenWithAClickOnYesAndTheMoneyAddsUp) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 7 --seconds 600", "bonus-offer");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
    const size_t pressed = r.output.find("Autopilot: pressed Yes");
    ASSERT_NE(pressed, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Free ride: bonus answered yes", pressed), std::string::npos) << r.output;
    for (const char* message : {"Reward message: BEST DRIFT DISTANCE | ", "Reward message: SPEED CAPTURE | ",
                                "Free ride: cash +10"})
        EXPECT_TRUE(r.Has(message)) << message;
    // Air time pays from 1.5 s; the bot's jumps land either side of it, so a
    // clear one (as the bot measured it) must have been paid as air time.
    bool clearJump = false;
    for (const auto& m : r.Matches(R"(Autopilot: jump: ([0-9.]+) s in the air)")) clearJump |= std::stof(m[1]) >= 1.6f;
    if (clearJump) {
        EXPECT_TRUE(r.Has("Reward message: BEST AIR TIME  | ")) << r.output;
    }

    // Walk the log in order: what was announced, pooled, offered and paid.
    std::vector<int> announced, paid;
    int pool = 0, cash = 0, offers = 0;
    const std::regex line(
        R"(Free ride: (?:drift (\d+) m, new best, pays (\d+)|drift (\d+) m to the bonus pool|air time ([0-9.]+) s, new best, pays (\d+)|air time ([0-9.]+) s to the bonus pool|speed capture [0-9.]+ of \d+ km/h, pays (\d+)|cash \+10|bonus (\d+) offered|bonus answered (yes|no))|Paid (\d+) with flying cash)");
    int offered = 0;
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        if (m[2].matched) announced.push_back(std::stoi(m[2]));
        if (m[3].matched) pool += std::stoi(m[3]);
        if (m[5].matched) announced.push_back(std::stoi(m[5]));
        if (m[6].matched) pool += static_cast<int>(std::lround(std::stod(m[6]) * 10));
        if (m[7].matched) announced.push_back(std::stoi(m[7]));
        if (l.find("Free ride: cash +10") != std::string::npos) cash += 10;
        if (m[8].matched) {
            offered = std::stoi(m[8]);
            EXPECT_EQ(offered, pool) << "an offer is the whole pool since the last one\n" << l;
            pool = 0;
            ++offers;
        }
        if (m[9].matched && m[9] == "yes") announced.push_back(offered);
        if (m[10].matched) paid.push_back(std::stoi(m[10]));
    }
    EXPECT_GE(offers, 1);
    // Cash still flying when the run ends never landed: the last few
    // announcements may be missing from what was paid, in order.
    ASSERT_LE(paid.size(), announced.size());
    EXPECT_GE(paid.size() + 2, announced.size());
    for (size_t i = 0; i < paid.size(); ++i) EXPECT_EQ(paid[i], announced[i]) << "payment " << i;
    int flownIn = 0;
    for (int p : paid) flownIn += p;
    const GameOutput money = Tarmaq("save get user_money_", "bonus-offer");
    ASSERT_EQ(money.exitCode, 0) << money.output;
    EXPECT_EQ(std::stoi(money.output), cash + flownIn) << money.output;
}

// From a fresh save, a 200-s free ride ends with money in the save.
TEST(GameRun, TheAutopilotsFreeRideEarnsMoney) {
    ASSERT_EQ(Tarmaq("--headless --autopilot --seed 7 --seconds 200", "free-ride-money").exitCode, 0);
    const GameOutput money = Tarmaq("save get user_money_", "free-ride-money");
    ASSERT_EQ(money.exitCode, 0) << money.output;
    EXPECT_GT(std::stoi(money.output), 0) << money.output;
}

// The player's car driven into the crossing ahead of it and left standing
// there, turned across it, for ten minutes: the traffic round it must find
// its way.
TEST(GameRun, TrafficStillMovesAfterTenMinutesWithThePlayerParkedAcrossACrossing) {
    const GameOutput r = Tarmaq("--headless --scene GameScene --autopilot park --seed 4 --seconds 610", "parked");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.Matches("ParkBot: parked across crossing").empty()) << r.output;
    const auto lines =
        r.Matches(R"(TrafficSpawner 'CivilianSpawner': 600 s: (\d+) of (\d+) cars moving, (\d+) standing 30 s or more)");
    ASSERT_EQ(lines.size(), 1u) << r.output;
    const int moving = std::stoi(lines[0][1]), cars = std::stoi(lines[0][2]), standing = std::stoi(lines[0][3]);
    EXPECT_GT(cars, 20);
    EXPECT_GE(moving, cars / 4) << lines[0][0];
    EXPECT_LE(standing, cars / 2) << lines[0][0];
}

// The keys that try the ads by hand belong to developers.
TEST(GameRun, TheAdDebugKeysAreOnOnlyWithDebug) {
    for (bool debug : {false, true}) {
        const GameOutput r = Tarmaq(std::string("--headless --seconds 2") + (debug ? " --debug" : ""), "debug-keys");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.Has("Debug: ad keys on (F6 rewarded, F7 interstitial, F8 app-open, F9 consent form)"), debug)
            << r.output;
    }
}

TEST(GameRun, TheBootAsksTheAdsManagerForTheAppOpenAd) {
    const GameOutput r = Tarmaq("--headless --seed 3 --seconds 12");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Showing app open ad.") || r.Has("App open ad is not ready yet.")) << r.output;
}

// With stand-ins that wait for a player the consent form stays up until it
// is pressed. The bot's click goes through the same queue as a person's and
// reaches the button at the frame's input step: a click routed outside a
// frame would be an error line.
TEST(GameRun, TheAutopilotClicksThroughTheConsentFormInsideTheFrame) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 3 --seconds 20 --service headless=false", "first-start");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t pressed = r.output.find("Autopilot: pressing \"Consent\"");
    const size_t handled = r.output.find("Consent form: the player chose \"Consent\"");
    ASSERT_NE(pressed, std::string::npos) << r.output;
    ASSERT_NE(handled, std::string::npos) << r.output;
    EXPECT_LT(pressed, handled);
    EXPECT_TRUE(r.Has("CMP: START 03 : True")) << "the game heard the answer\n" << r.output;
    EXPECT_TRUE(r.Has("Scene \"GameScene\" loaded")) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
}

TEST(GameRun, UnknownOptionIsAClearError) {
    const GameOutput r = Tarmaq("--no-such-option");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.Has("--no-such-option")) << r.output;
}

TEST(GameRun, SaveToolReadsWhatItWrote) {
    ASSERT_EQ(Tarmaq("save set user_money_ int 4321").exitCode, 0);
    // A second process does the reading, so the value must have outlived the first one.
    const GameOutput r = Tarmaq("save get user_money_");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.Has("4321")) << r.output;
}

TEST(GameRun, ToolOptionsGoOnEitherSideOfTheToolsName) {
    const std::string dir = DataDirOption("either-side");
    struct Case {
        std::string args;
        std::string output;  // expected in what it prints
    };
    const Case cases[] = {
        {"save set after int 5 " + dir, ""},
        {dir + " save get after", "5"},
        {dir + " save set before int -7", ""},
        {"save get before " + dir, "-7"},
        {"save " + dir + " set pi float 3.25", ""},
        {"save get pi " + dir, "3.25"},
        {"cartest 1 " + dir, "Top speed"},
        {dir + " cartest 1", "Top speed"},
    };
    for (const Case& c : cases) {
        const GameOutput r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.output)) << c.args << "\n" << r.output;
    }
    // The test drives ran on a save of their own: no drift record, no pay.
    const GameOutput dump = RunGame(dir + " save dump");
    EXPECT_FALSE(dump.Has("drift_distance")) << dump.output;
    EXPECT_FALSE(dump.Has("user_money_")) << dump.output;
}

// Every one of these once ran (some for an hour of game time) or crashed
// and reported success. Each is one clear error naming the option, and exit
// status 1.
TEST(GameRun, BadCommandLinesAreOneErrorAndExitOne) {
    namespace fs = std::filesystem;
    const fs::path root = platform::Paths::DataDir() / "bad-lines";
    fs::create_directories(root / "empty-content");
    fs::create_directories(root / "a-folder.png");
    std::ofstream(root / "a-file") << "x";
    const std::string dir = DataDirOption("bad-lines/data");
    const std::string in = (root / "").string();
    struct Case {
        std::string args;
        std::string error;  // in what it prints
    };
    const Case cases[] = {
        {"--headless --seconds nan", "--seconds: expected seconds from 0 to 10000000, found 'nan'"},
        {"--headless --seconds 1e308", "found '1e308'"},
        {"--headless --seconds -1", "found '-1'"},
        {"--headless --seconds inf", "found 'inf'"},
        {"--headless --frames 1e3", "--frames: expected a whole number 0..1073741824, found '1e3'"},
        {"--headless --frames 99999999999", "found '99999999999'"},
        {"--headless --seed 99999999999999999999", "--seed: expected a whole number 0..9223372036854775807"},
        {"--headless --seed -5", "--seed: expected a whole number"},
        {"--headless --seed 0x10", "found '0x10'"},
        {"--headless --frames 2 --scene NoSuchScene", "Scene \"NoSuchScene\" could not be loaded"},
        {"--headless --frames 2 --scene ../scenes/GameScene", "refused: it leaves the content folder"},
        {"--headless --scene ''", "--scene: must not be empty"},
        {"--headless --content-dir '" + in + "empty-content'", "has no project.json; it is not a content folder"},
        {"--headless --content-dir '" + in + "missing'", "--content-dir"},
        {"--headless --data-dir ''", "--data-dir: must not be empty"},
        {"--headless --data-dir '" + in + "a-file'", "is not a folder and cannot be made one"},
        {"--demo --frames 2 --screenshot '" + in + "no-such-folder/shot.png'", "does not exist"},
        {"--demo --frames 2 --screenshot '" + in + "a-folder.png'", "is a folder"},
        {"--demo --frames 2 --screenshot /dev/full", "screenshot: cannot write '/dev/full': No space left on device"},
        {"--headless --width 100", "--width"},
        {"--headless --frames 2 --service fill_rate=nan", "--service fill_rate=nan: service setting fill_rate"},
        {"--headless --frames 2 --service app_open_value_micros=1e300", "must be a whole number"},
        {"--headless --frames 2 --service novalue", "--service novalue: expected KEY=VALUE"},
        {"--headless --autopilot mission:x", "--autopilot: expected free, police[:wreck|repair|flee], garage"},
        {"--headless --autopilot garage:car=2,fly", "--autopilot: unknown garage step 'fly' in 'garage:car=2,fly'"},
        {"--headless --autopilot mission:2:later", "found 'mission:2:later'"},
        {"--headless --autopilot chase", "found 'chase'"},
        {"--headless --autopilot settings:joystick", "found 'settings:joystick'"},
        {"--headless --autopilot settings:wheel:later", "found 'settings:wheel:later'"},
        {"save set '' int 1", "save set: the key is empty"},
        {"save set 'a\tb' int 1", "holds a control character"},
        {"save set k float 1e39", "is not a finite float"},
        {"save set k json '[1e309]'", "number overflow"},
    };
    for (const Case& c : cases) {
        const bool tool = c.args.rfind("save", 0) == 0;
        const GameOutput r = tool ? RunGame(dir + " " + c.args) : RunGame(c.args.find("--data-dir") == std::string::npos
                                                                             ? dir + " " + c.args
                                                                             : c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.error)) << c.args << "\n" << r.output;
        EXPECT_FALSE(r.Has("Screenshot written")) << c.args;
    }
    // What works stays working, 1e-50 included.
    for (const char* good : {"save set k float 1e-50", "--headless --frames 2 --seed 18", "--headless --frames 2 --autopilot free",
                             "--headless --frames 2 --autopilot mission:2:restart"}) {
        const GameOutput r = RunGame(dir + " " + std::string(good));
        EXPECT_EQ(r.exitCode, 0) << good << "\n" << r.output;
    }
}

TEST(GameRun, SaveDumpOfASaveThatCannotBeOpenedIsAnError) {
    std::filesystem::create_directories(platform::Paths::DataDir() / "folder-save" / "save.db");
    const GameOutput r = Tarmaq("save dump", "folder-save");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(r.Has("save dump: the save file")) << r.output;
}

TEST(GameRun, ASecondGameOnTheSameDataFolderSaysWhichProcessHasItAndStops) {
    platform::DataDirLock::Result first = platform::DataDirLock::Take(platform::Paths::DataDir() / "held");
    ASSERT_TRUE(first.lock);
    const GameOutput r = Tarmaq("--headless --seed 3 --seconds 12", "held");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(r.Has("Another copy of the game (process " + std::to_string(getpid()) +
                      ") is using the data folder \"" + (platform::Paths::DataDir() / "held").string() + "\""))
        << r.output;
    EXPECT_FALSE(r.Has("Scene \"SplashScene\" loaded")) << r.output;
}

// A full disk (the game started with no room to write a byte): the progress
// already made is played with, and the player is told it is not being saved.
TEST(GameRun, OnAFullDiskTheSaveIsReadAndThePlayerIsTold) {
    ASSERT_EQ(Tarmaq("save set user_money_ int 4321", "full-disk").exitCode, 0);
    GameOutput r;
    {
        testing_support::FullDisk full;  // inherited by the game
        r = Tarmaq("--headless --autopilot --seed 3 --scene GameScene --seconds 10", "full-disk");
    }
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Notice: Progress is not being saved: the save file cannot be written.")) << r.output;
    EXPECT_TRUE(r.Has("Scene \"GameScene\" loaded")) << r.output;
    EXPECT_TRUE(Tarmaq("save get user_money_", "full-disk").Has("4321"));
}

// ---- the garage -------------------------------------------------------------------

namespace {

// The shipped catalogue, for the prices and figures the garage charges and shows.
nlohmann::json Catalogue() {
    std::ifstream in(std::filesystem::path(TARMAQ_CONTENT_DIR) / "catalogue" / "CarInforMonitor.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}
const nlohmann::json& CatalogueCar(const nlohmann::json& catalogue, int id) {
    return catalogue["carInfos"][static_cast<size_t>(id - 1)];
}
int PriceOf(const nlohmann::json& list, int id) {
    for (const auto& item : list)
        if (item["id"] == id) return item["price"];
    return -1;
}
// A stored value as the save tool prints it; "" when it is not stored.
std::string Stored(const std::string& key, const std::string& dataName) {
    GameOutput r = Tarmaq("save get " + key, dataName);
    if (r.exitCode != 0) return "";
    while (!r.output.empty() && (r.output.back() == '\n' || r.output.back() == '\r')) r.output.pop_back();
    return r.output;
}

}  // namespace

// A script of garage actions through the screen's buttons: buy car 2, two
// speed upgrades, rim 2 and paint 3 bought and confirmed, a look at paint 1
// that is not confirmed, and off to the city. The city's car is car 2 with
// what was bought and confirmed on it, and the save holds what the prices left.
TEST(GameRun, TheGarageSellsACarWithItsUpgradesRimAndPaintAndTheCityDrivesIt) {
    const nlohmann::json catalogue = Catalogue();
    const nlohmann::json& car = CatalogueCar(catalogue, 2);
    const int spent = car["price"].get<int>() + car["speeds"][0]["price"].get<int>() +
                      car["speeds"][1]["price"].get<int>() + PriceOf(car["rimInfos"], 2) +
                      PriceOf(car["paintInfos"], 3);
    const std::string data = "garage-script";
    ASSERT_EQ(Tarmaq("save set user_money_ int 30000", data).exitCode, 0);
    const GameOutput r = Tarmaq("--headless --seed 7 --seconds 20 --scene GarageScene "
                                "--autopilot garage:car=2,speed,speed,rim=2,paint=3,look-paint=1,drive",
                                data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Bought car 2 for " + std::to_string(car["price"].get<int>()))) << r.output;
    EXPECT_TRUE(r.Has("Scene \"GameScene\" loaded")) << r.output;
    const auto city = r.Matches(R"(in the city in car (\d+): top speed ([\d.]+) km/h, rim (\d+), paint (\d+))");
    ASSERT_EQ(city.size(), 1u) << r.output;
    EXPECT_EQ(city[0][1], "2");
    EXPECT_NEAR(std::stod(city[0][2]), car["speeds"][2]["value"].get<double>(), 0.05);
    EXPECT_EQ(city[0][3], "2");
    EXPECT_EQ(city[0][4], "3");  // the stored paint, not the one only looked at
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;

    EXPECT_EQ(Stored("user_money_", data), std::to_string(30000 - spent));
    EXPECT_EQ(Stored("selected_vehicle_id", data), "2");
    EXPECT_EQ(Stored("unlock_vehicle_2", data), "true");
    EXPECT_EQ(Stored("vehicle_speed_2", data), "2");
    EXPECT_EQ(Stored("vehicle_stage_2", data), "2");
    EXPECT_EQ(Stored("lused_id_r_2", data), "2");
    EXPECT_EQ(Stored("lused_id_p_2", data), "3");
}

// One money short of each price, the same buttons change nothing at all.
TEST(GameRun, OneMoneyShortEveryGarageBuyChangesNothing) {
    const nlohmann::json car = CatalogueCar(Catalogue(), 2);
    struct Case {
        const char* name;
        int price;
        bool carOwned;
        const char* plan;
        std::vector<const char*> untouched;  // keys still not stored afterwards
    };
    const Case cases[] = {
        {"car", car["price"], false, "car=2", {"unlock_vehicle_2"}},
        {"upgrade", car["speeds"][0]["price"], true, "car=2,speed", {"vehicle_speed_2", "vehicle_stage_2"}},
        {"rim", PriceOf(car["rimInfos"], 2), true, "car=2,rim=2", {"unlock_rim_2_2", "lused_id_r_2"}},
        {"paint", PriceOf(car["paintInfos"], 3), true, "car=2,paint=3", {"3_3", "lused_id_p_2"}},
    };
    for (const Case& c : cases) {
        const std::string data = std::string("garage-short-") + c.name;
        const int money = c.price - 1;
        ASSERT_EQ(Tarmaq("save set user_money_ int " + std::to_string(money), data).exitCode, 0);
        if (c.carOwned) {
            ASSERT_EQ(Tarmaq("save set unlock_vehicle_2 bool true", data).exitCode, 0);
        }
        const GameOutput r =
            Tarmaq(std::string("--headless --seed 7 --seconds 6 --scene GarageScene --autopilot garage:") + c.plan, data);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(r.Has("Autopilot: garage done with " + std::to_string(money) + " money left")) << c.name << r.output;
        EXPECT_FALSE(r.Has("Bought ") || r.Has("Upgraded ")) << c.name << r.output;
        EXPECT_EQ(Stored("user_money_", data), std::to_string(money)) << c.name;
        EXPECT_EQ(Stored("unlock_vehicle_2", data), c.carOwned ? "true" : "") << c.name;
        for (const char* key : c.untouched) EXPECT_EQ(Stored(key, data), "") << c.name << ": " << key;
    }
}

// The garage bot on its own: with 30,000 it buys the cheapest car it does not
// own, confirms it and drives off to the city; started in the city it goes to
// the garage through the HUD's garage button and its question first. With
// too little for any car it buys the cheapest upgrade of the car it has.
TEST(GameRun, TheGarageBotSpendsMoneyAndDrivesOff) {
    struct Case {
        std::string scene;
        int money;
        const char* choice;
        const char* bought;
        std::string selected, key, value;
    };
    const Case cases[] = {
        {"GarageScene", 30000, "the cheapest car to buy is 2 for 4500", "Bought car 2", "2", "unlock_vehicle_2", "true"},
        {"GameScene", 30000, "the cheapest car to buy is 2 for 4500", "Bought car 2", "2", "unlock_vehicle_2", "true"},
        {"GarageScene", 700, "no car to buy; the cheapest upgrade costs 600", "Upgraded speed of car 1", "1",
         "vehicle_speed_1", "1"},
    };
    for (const Case& c : cases) {
        const std::string data = "garage-bot-" + c.scene + "-" + std::to_string(c.money);
        ASSERT_EQ(Tarmaq("save set user_money_ int " + std::to_string(c.money), data).exitCode, 0);
        const GameOutput r = Tarmaq("--headless --seed 7 --seconds 60 --scene " + c.scene + " --autopilot garage", data);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.Has("Autopilot: pressing the HUD's \"Garage\""), c.scene == "GameScene") << r.output;
        EXPECT_TRUE(r.Has(std::string("Autopilot: ") + c.choice)) << r.output;
        const size_t bought = r.output.find(c.bought);
        ASSERT_NE(bought, std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Scene \"GameScene\" loaded", bought), std::string::npos) << r.output;
        EXPECT_LT(std::stoi(Stored("user_money_", data)), c.money);
        EXPECT_EQ(Stored("selected_vehicle_id", data), c.selected);
        EXPECT_EQ(Stored(c.key, data), c.value);
        for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
    }
}
