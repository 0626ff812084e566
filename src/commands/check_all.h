// check-all: every check of a tree in one run, for modpack builds.
#pragma once

#include "commands/command_table.h"

// Runs the checks the command table puts in check-all, each writing its report as its own
// command does, and gives one summary line per check and a total. Without the progress list the
// checks share one read of the catalogue (a catalogue of more than a quarter of a million names is
// read again for the rest); with it each reads on its own, so that its lines come in turn.
// Failed when any check could not run (the others still run), else Findings when any found
// something.
CommandResult CheckAll(const CommandInput& input);
// Whether check-all's reads serve the command: each command the table puts in check-all must be.
bool ServedByCheckAll(const Command& command);
