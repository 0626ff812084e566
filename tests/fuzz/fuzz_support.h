// What every fuzz target shares: a scratch folder that the scripted platform sees as a disk, the
// input written there as static.ini, and the bench's straightforward baselines as the oracles.
#pragma once

#include "app/command_result.h"
#include "commands/command_table.h"

#include <cstdint>
#include <string>

extern const std::string Scratch;  // as the program names it, ending in "\"; removed at exit

// A fresh start for one input: platform and application state reset, the desktop emptied, the bytes
// written as static.ini and the progress list on for an odd size. Gives the bytes.
std::string Fresh(const std::uint8_t* data, std::size_t size);
void WriteFile(const std::string& name, const std::string& bytes);  // names below Scratch, "/" between
std::string ReadFile(const std::string& name, bool* exists = nullptr);
// On static.ini, mods/ and map/actors.static of the scratch folder; reports go to baseline/.
void RunBaselineOnScratch(const char* baseline);
// The file the command writes must be its baseline's, or like it not written, unless unjudged(); a
// check's result is Findings exactly when its report tells some, a list's is Done, with the list written.
void RequireBaseline(CommandResult result, const Command& command, bool (*unjudged)() = nullptr);
void Require(bool holds, const std::string& what);  // or stops the run; libFuzzer keeps the input
