#pragma once
// `tarmaq save dump | get KEY | set KEY TYPE VALUE`: read and edit saved progress.
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {

class SaveFile;

// `args` are the words after "save". Returns 0 on success; 2 for a malformed
// command line, 1 for a missing key, a bad value or a failed write.
int RunSaveCommand(SaveFile& file, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same on SaveFile::Default().
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace platform
