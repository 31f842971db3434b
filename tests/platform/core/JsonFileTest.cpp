/*
 * Feeds JsonFile a table of texts and a table of paths, and checks that each one either yields a
 * document or gives the expected reason. Parse is tried on nesting depth, number range, comments
 * and malformed bytes; Read is tried on what kind of thing the path names. Both return an optional
 * and put the reason in a string passed by the caller, and the tables use an empty reason to mean
 * success.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/core/JsonFile.h"
#include "platform/core/Paths.h"

using platform::JsonFile;

namespace {

// Writes all the openers, then all the closers: Nested(2) gives "[[]]". With the object opener the
// innermost key has no value, so that text is not valid JSON either, and the depth reason shows
// that the depth is judged first.
std::string Nested(int levels, const char* open = "[", const char* close = "]") {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

}  // namespace

// The depth is counted on the text before parsing: brackets inside strings
// and comments do not count, and the limit itself is still accepted.
TEST(JsonFile, ParseTakesWhatIsSoundAndNamesWhatIsNot) {
    struct Case {
        std::string text;
        bool comments;
        std::string problem;  // empty: parses; else the start of the reason
    };
    // 500 is well past the 128 levels allowed, so a single run of these counted by mistake would
    // get the text refused.
    const std::string brackets(500, '[');
    const Case cases[] = {
        {Nested(JsonFile::kMaxDepth), false, ""},
        {Nested(JsonFile::kMaxDepth + 1), false, "it nests deeper than 128 levels"},
        {Nested(1000000, "{\"a\":", "}"), false, "it nests deeper than 128 levels"},
        {"{\"a\": \"" + brackets + "\", \"b\": \"\\\"" + brackets + "\"}", false, ""},
        {"// " + brackets + "\n/* " + brackets + " */ [1]", true, ""},
        {"[1e309]", false, "not usable JSON: [json.exception.out_of_range.406] number overflow parsing '1e309'"},
        {"[-1e309]", false, "not usable JSON: [json.exception.out_of_range.406]"},
        {"[1e-400, 18446744073709551616]", false, ""},
        {"{\"a\": 1,", false, "not valid JSON at byte 9: "},
        {"// note\n[1]", false, "not valid JSON at byte 1: "},
        {std::string("[\"\xff\"]"), false, "not valid JSON at byte 3: "},
        {"", false, "not valid JSON at byte 1: "},
    };
    for (const Case& c : cases) {
        // The text is cut to 60 characters because the million-level case is about six million
        // long.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string problem;
        const auto doc = JsonFile::Parse(c.text, problem, c.comments);
        EXPECT_EQ(doc.has_value(), c.problem.empty()) << problem;
        // Compares only as much of the message as the case spells out, since the parser's own
        // wording follows. For a case that should parse, this compares two empty strings and the
        // check above does the work.
        EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem);
    }
}

TEST(JsonFile, ReadTakesOnlyARegularFile) {
    namespace fs = std::filesystem;
    const fs::path dir = platform::Paths::DataDir() / "jsonfile";
    fs::create_directories(dir / "folder.json");
    std::ofstream(dir / "good.json") << R"({"k": [1, 2]})";
    // Opening a pipe for reading normally blocks until a writer appears, and this one has none, so
    // a reader that did not look at the file type first could hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        std::string problem;
    };
    const Case cases[] = {
        {dir / "good.json", ""},
        {dir / "missing.json", "cannot be opened: No such file or directory"},
        {dir / "folder.json", "is a folder, not a file"},
        {dir / "pipe.json", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string problem;
        const auto doc = JsonFile::Read(c.file, problem);
        EXPECT_EQ(doc.has_value(), c.problem.empty());
        EXPECT_EQ(problem, c.problem);
    }
    std::string problem;
    // good.json holds 13 bytes, so a limit of 4 refuses a file that was read without trouble
    // above.
    EXPECT_FALSE(JsonFile::ReadText(dir / "good.json", problem, 4));
    EXPECT_EQ(problem, "is larger than 4 bytes");
}
