/*
 * Runs every check-all step through RunChecks, then builds one fixed-width summary line per step
 * plus a total and hands them to the input's summary callback. A step that could not run shows "-"
 * and makes the result Failed. Any other step adds its count to the total and shows its report
 * file when it found something, or "clean".
 */
#include "commands/check_all.h"

#include "commands/check_runs.h"

#include <cstdio>
#include <vector>

namespace {

// The name is padded to 28 columns, the count right-aligned in 6, then the outcome. Trailing
// spaces are cut, so a total line with an empty outcome ends at its count; snprintf cuts anything
// past 159 characters.
std::string SummaryLine(const std::string& name, const std::string& count, const std::string& outcome) {
    char line[160];
    std::snprintf(line, sizeof line, "%-28s%6s  %s", name.c_str(), count.c_str(), outcome.c_str());
    std::string text = line;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

CommandResult CheckAll(const CommandInput& input) {
    const std::vector<const Command*> steps = CheckAllCommands();
    const std::vector<CheckOutcome> outcomes = RunChecks(steps, input);
    bool failed = false, found = false;
    int total = 0;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string name = CliWords(*steps[i]);
        const CheckOutcome& outcome = outcomes[i];
        // A step that could not run adds nothing to the total.
        if (outcome.status == CheckStatus::CouldNotRun) {
            failed = true;
            lines.push_back(SummaryLine(name, "-", "could not run"));
            continue;
        }
        found = found || outcome.status == CheckStatus::Findings;
        total += outcome.findings;
        lines.push_back(SummaryLine(name, std::to_string(outcome.findings),
                                    outcome.status == CheckStatus::Findings ? steps[i]->writes : "clean"));
    }
    lines.push_back(SummaryLine("total", std::to_string(total), failed ? "not every check could run" : ""));
    // After every check, so that the progress lines of all of them come first.
    if (input.summary)
        for (const std::string& line : lines) input.summary(line);
    // Failed outranks Findings: one step that could not run makes the result Failed even when
    // others found something.
    return failed ? CommandResult::Failed : found ? CommandResult::Findings : CommandResult::NothingFound;
}
