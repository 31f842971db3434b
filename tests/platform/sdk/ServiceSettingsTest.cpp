/*
 * Checks the settings object together with the two small parts that order the services' work, the
 * main thread queue and the timers. Settings come in as single overrides, as JSON or from a file,
 * and each route keeps the good values and reports the bad ones. These cases build their own
 * objects and do not use the fixture, so the shared settings stay untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/ServiceTimers.h"
#include "SdkFixture.h"

using namespace platform;

TEST(ServiceSettings, DefaultsStandInForAnAndroidPhone) {
    ServiceSettings s;
    EXPECT_EQ(s.platform, RuntimePlatform::Android);
    EXPECT_EQ(s.appKeyAndroid, "3f1b97ae");
    EXPECT_EQ(s.appKeyIOS, "c29e07b1");
    EXPECT_EQ(s.attributionToken, "tr4pqn7hvm2b");
    EXPECT_EQ(s.appOpenAdUnitId, "ca-app-pub-3940256099942544/9257395921");
    EXPECT_EQ(s.consentAnswer, "accept");
    EXPECT_FALSE(s.headless);
}

TEST(ServiceSettings, OverridesAcceptGoodValuesAndNameTheProblemOtherwise) {
    struct Case {
        const char* key;
        const char* value;
        bool ok;
    };
    // Some pairs differ in one respect only: eight hex digits pass where seven fail, and the
    // attribution token passes in lower case but not in upper case.
    const Case cases[] = {
        {"platform", "desktop", true},        {"platform", "windows", false},
        {"fill_rate", "0.25", true},          {"fill_rate", "1.5", false},
        {"fill_rate", "half", false},         {"load_delay", "-1", false},
        {"headless", "true", true},           {"headless", "maybe", false},
        {"app_key_android", "0a1b2c3d", true}, {"app_key_android", "0a1b2c3", false},
        {"app_key_ios", "zzzzzzzz", false},   {"attribution_token", "abc123def456", true},
        {"attribution_token", "ABC123DEF456", false}, {"app_open_value_micros", "1234567", true},
        {"app_open_value_micros", "1.5", false}, {"consent_answer", "reject", true},
        {"consent_answer", "later", false},   {"analytics_dependencies", "missing", true},
        {"no_such_setting", "1", false},
    };
    for (const Case& c : cases) {
        ServiceSettings s;
        auto problem = s.ApplyOverride(c.key, c.value);
        // ApplyOverride returns nothing on success and a message on failure, so ok is compared
        // with the absence of a message.
        EXPECT_EQ(!problem.has_value(), c.ok) << c.key << "=" << c.value;
        if (problem) {
            EXPECT_NE(problem->find(c.key), std::string::npos) << *problem;
        }
    }
    // A fresh object shows that accepted values are really stored, not merely let through.
    ServiceSettings s;
    ASSERT_FALSE(s.ApplyOverride("platform", "ios"));
    ASSERT_FALSE(s.ApplyOverride("fill_rate", "0.25"));
    ASSERT_FALSE(s.ApplyOverride("app_open_value_micros", "1234567"));
    EXPECT_EQ(s.platform, RuntimePlatform::IOS);
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_EQ(s.appOpenValueMicros, 1234567);
}

TEST(ServiceSettings, FileKeepsDefaultsForBadEntriesAndSaysWhichOnes) {
    const auto file = Paths::DataDir() / "services-test.json";
    std::ofstream(file) << R"({"fill_rate": 0.5, "platform": "desktop", "rewarded_seconds": "long", "bogus": 1})";
    LogCapture log;
    ServiceSettings s;
    // False means that something was wrong, not that nothing was loaded: the two good entries
    // below are in effect. The other two, one of a wrong type and one unknown, log an error each.
    EXPECT_FALSE(s.LoadFile(file));
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_EQ(s.platform, RuntimePlatform::Desktop);
    EXPECT_DOUBLE_EQ(s.rewardedSeconds, 5.0);
    EXPECT_EQ(log.CountErrors(), 2);
    EXPECT_TRUE(log.Contains(file.string() + ": service setting \"rewarded_seconds\""));
    EXPECT_TRUE(log.Contains("unknown service setting \"bogus\""));

    std::ofstream(file) << "{ not json";
    ServiceSettings broken;
    EXPECT_FALSE(broken.LoadFile(file));
    EXPECT_DOUBLE_EQ(broken.fillRate, 1.0);
    // Cleans up and also sets up the last check, which needs the file to be absent.
    std::filesystem::remove(file);
    EXPECT_TRUE(ServiceSettings{}.LoadFile(file));  // no file: defaults, no error
}

TEST(ServiceSettings, JsonRoundTrips) {
    ServiceSettings a;
    // The three values differ from the defaults, so b can only match by taking them from the JSON.
    a.platform = RuntimePlatform::Desktop;
    a.fillRate = 0.3;
    a.consentAnswer = "dismiss";
    ServiceSettings b;
    EXPECT_EQ(b.ApplyJson(a.ToJson(), "memory"), 0);
    EXPECT_EQ(b.ToJson(), a.ToJson());
}

TEST(MainThreadQueue, WorkFromOtherThreadsRunsOnlyWhenDrained) {
    MainThreadQueue q;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) q.Post([&ran, i] { ran.push_back(i); });
    });
    // After the join the worker is finished, yet nothing has run: it only posted. The tasks run
    // inside Drain on this thread, so ran needs no lock.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(q.Drain(), 100);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);

    // Posted while draining: waits for the next drain.
    q.Post([&] { q.Post([&] { ran.push_back(-1); }); });
    // The first drain runs only the outer task, so the last entry is still 99. If new work joined
    // the drain in progress, a task that posts itself again would keep it from ever returning.
    EXPECT_EQ(q.Drain(), 1);
    EXPECT_EQ(ran.back(), 99);
    EXPECT_EQ(q.Drain(), 1);
    EXPECT_EQ(ran.back(), -1);
}

TEST(ServiceTimers, RunInDueOrderAndCanBeCancelled) {
    ServiceTimers t;
    std::string order;
    t.After(0.3, [&] { order += 'c'; });
    // Due at the same moment as the 'B' timer below, so cancelling by this handle must remove the
    // one and leave the other.
    const auto b = t.After(0.2, [&] { order += 'b'; });
    t.After(0.1, [&] {
        order += 'a';
        t.After(0.0, [&] { order += 'n'; });  // due at once, still in this advance
    });
    t.After(0.2, [&] { order += 'B'; });
    t.Cancel(b);
    t.Advance(0.05);
    EXPECT_EQ(order, "");
    t.Advance(1.0);
    // The three timers left run by due time: 0.1, 0.2, 0.3. The 'n' asked for inside the first
    // comes last, so its zero delay is not counted from that timer's own due time, which would
    // give "anBc".
    EXPECT_EQ(order, "aBcn");
    // Neither the timers that ran nor the cancelled one may stay behind.
    EXPECT_EQ(t.Count(), 0u);
}
