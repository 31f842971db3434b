// The command line: an input is the words after "tarmaq", one a line.
// Parsing takes them or refuses them with an error; the save tool runs on a
// scratch save. Nothing crashes, and the parser writes nothing to disk.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FuzzSupport.h"
#include "platform/save/SaveCommand.h"
#include "platform/save/SaveFile.h"

namespace {

platform::SaveFile* g_save = nullptr;
int g_runs = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start();
    static platform::SaveFile save(fuzz::ScratchDir() / "data" / "save.db");
    g_save = &save;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"tarmaq"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() || size == 0) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());

    std::ostringstream out, err;
    int status = 0;
    const auto line = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, status);
    if (line && line->tool == app::CommandLine::Tool::Save) {
        platform::RunSaveCommand(*g_save, line->saveArgs, out, err);
        if (++g_runs % 1000 == 0) g_save->DeleteAll();
    }
    return 0;
}
