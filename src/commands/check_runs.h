// Runs checks of the command table through their one shape, each with its report, the progress list
// when it is on, and the findings writer of the command when it has one.
#pragma once

#include "commands/command_table.h"

#include <span>
#include <vector>

// Each check alone reads static.ini for itself. Several share one read, unless the progress list is
// on: then each reads in turn, so that the lines of each come together, once the catalogue is known
// to read whole. The outcome of each, in their order.
std::vector<CheckOutcome> RunChecks(std::span<const Command* const> checks, const CommandInput& input);
// One check as a command: its summary line goes to the command's summary, and its outcome becomes the
// command's result.
CommandResult RunCheckCommand(const Command& check, const CommandInput& input);
