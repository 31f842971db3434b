#pragma once
// What a recording and its replay compare at every whole second: where the
// player's car is and how it lies, and every saved value; and what a run
// starts from: the saved values and settings files of its data folder.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "RunTape.h"

namespace app {

TapeCheck CheckState(uint32_t second);

// The data folder's saved values, settings and *.json settings files, as
// they are before the run touches them.
nlohmann::json SnapshotDataDir();
// Puts a snapshot into the (empty) data folder; false, with the reason,
// when a value or file cannot be put back.
bool RestoreDataDir(const nlohmann::json& snapshot, std::string& problem);

// The running binary, so a replay can say it was made by another.
std::string BuildStamp();

}  // namespace app
