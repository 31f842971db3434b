/*
 * Feeds damaged input to the two JSON-backed stores, NativePreferences and ServiceSettings, and
 * checks the logged error, the values left in memory and what remains on disk. The file cases run
 * through a fixture that finds and deletes the moved-aside copies, since those outlive the store
 * that made them. Each case builds its bad file, then starts the log capture, then loads, so the
 * capture holds only that load's messages. The last test needs no files: it passes out-of-range
 * text straight to ApplyOverride.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/sdk/NativePreferences.h"
#include "platform/sdk/ServiceSettings.h"
#include "SdkFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public sdktest::SdkFixture {
protected:
    void TearDown() override {
        // The base fixture deletes services.json only by its exact name, so its renamed copies
        // would survive into later tests without this.
        RemoveAsides();
        SdkFixture::TearDown();
    }
    static std::vector<fs::path> Asides(const fs::path& file) {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(file.parent_path()))
            if (e.path().filename().string().starts_with(file.filename().string() + ".corrupt-"))
                found.push_back(e.path());
        return found;
    }
    static void RemoveAsides() {
        for (const char* name : {"native_prefs.json", "services.json"})
            for (const fs::path& p : Asides(Paths::DataDir() / name)) fs::remove_all(p);
    }
};

// The brackets balance, so nesting depth is the only thing wrong with the text: Deep(2) gives
// "[[]]".
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The temporary stream closes at the end of the statement, so the text is on disk before anything
// loads it. Binary mode keeps byte offsets exact.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

}  // namespace

// Files that used to abort every start, or crash it: each one is kept aside
// with one error naming it and what is wrong, the defaults stand, and the
// settings can be written again.
TEST_F(SettingsFileTest, UnusableFilesAreKeptAsideAndTheDefaultsStand) {
    struct Case {
        const char* label;
        // Returns void because ASSERT_EQ expands to a bare return; a failure there leaves only the
        // lambda, not the test.
        std::function<void(const fs::path&)> make;
        std::string problem;
    };
    // Each entry serves both stores, so the first sets a key of each; 1e309 is past the largest
    // double, about 1.8e308. The cut-off object is 17 bytes long, so its error falls at byte 18,
    // just past the end.
    const Case cases[] = {
        {"a number past a double", [](const fs::path& f) { WriteText(f, R"({"consent_status": 1e309, "fill_rate": 1e309})"); },
         "number overflow parsing '1e309'"},
        {"a million levels deep", [](const fs::path& f) { WriteText(f, Deep(1000000)); }, "nests deeper than 128 levels"},
        {"not JSON", [](const fs::path& f) { WriteText(f, "{\"fill_rate\": 0.5"); }, "not valid JSON at byte 18"},
        {"a list", [](const fs::path& f) { WriteText(f, "[0.5]"); }, "it is not a JSON object"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a file"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        {
            const fs::path file = NativePreferences::DefaultFile();
            c.make(file);
            LogCapture log;
            NativePreferences prefs(file);
            EXPECT_FALSE(prefs.Has("consent_status"));
            // Must stop the test on failure, because front() below needs at least one line.
            ASSERT_EQ(log.CountErrors(), 1);
            const std::string& line = log.Lines().front().text;
            EXPECT_TRUE(line.starts_with("Native preferences \"" + file.string() + "\" cannot be used (")) << line;
            EXPECT_NE(line.find(c.problem), std::string::npos) << line;
            EXPECT_EQ(Asides(file).size(), 1u);
            prefs.SetString("k", "v");
            // A second instance reads the value back from disk, not from the memory of the first.
            EXPECT_EQ(NativePreferences(file).GetString("k"), "v");
            // The write above recreated the file, and the next case's create_directory or mkfifo
            // needs the name free.
            fs::remove(file);
        }
        {
            const fs::path file = ServiceSettings::DefaultFile();
            c.make(file);
            LogCapture log;
            ServiceSettings settings;
            EXPECT_FALSE(settings.LoadFile(file));
            EXPECT_DOUBLE_EQ(settings.fillRate, 1.0);
            ASSERT_EQ(log.CountErrors(), 1);
            const std::string& line = log.Lines().front().text;
            EXPECT_TRUE(line.starts_with("Service settings \"" + file.string() + "\" cannot be used (")) << line;
            EXPECT_NE(line.find(c.problem), std::string::npos) << line;
            EXPECT_EQ(Asides(file).size(), 1u);
            // symlink_status does not follow links, so even a dangling link left under this name
            // would fail the check.
            EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        }
        // Each case expects exactly one kept copy, so the previous case's must go first.
        RemoveAsides();
    }
}

// A damaged file is moved, never rewritten: its bytes are all still there.
TEST_F(SettingsFileTest, TheKeptFileHoldsWhatWasThere) {
    const fs::path file = NativePreferences::DefaultFile();
    WriteText(file, "{\"IABTCF_AddtlConsent\": \"1~28");
    NativePreferences prefs(file);
    const auto asides = Asides(file);
    ASSERT_EQ(asides.size(), 1u);
    std::ifstream in(asides.front());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"IABTCF_AddtlConsent\": \"1~28");
}

TEST(ServiceSettingsOverride, NumbersMustFitTheirSetting) {
    struct Case {
        const char* key;
        const char* value;
        std::string problem;
    };
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds.
    const Case cases[] = {
        {"app_open_value_micros", "1e300", "service setting app_open_value_micros = \"1e300\": must be a whole number"},
        {"app_open_value_micros", "9223372036854775808", "must be a whole number"},
        {"app_open_value_micros", "2.5", "must be a whole number"},
        {"fill_rate", "nan", "service setting fill_rate = \"nan\": must be a finite number"},
        {"load_delay", "inf", "must be a finite number"},
        {"fill_rate", "1.5", "must be between 0 and 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        ServiceSettings s;
        const auto problem = s.ApplyOverride(c.key, c.value);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        // A refused override must leave every serialized setting at its default.
        EXPECT_EQ(s.ToJson(), ServiceSettings{}.ToJson());
    }
}
