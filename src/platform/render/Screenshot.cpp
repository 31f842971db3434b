#include "platform/render/Screenshot.h"

namespace platform {
bool Screenshot::Save(const std::string&) { return false; }
bool Screenshot::Capture(std::vector<uint8_t>&, int&, int&) { return false; }
bool Screenshot::WritePng(const std::string&, int, int, const std::vector<uint8_t>&) { return false; }
}  // namespace platform
