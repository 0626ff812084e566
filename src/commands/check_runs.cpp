/*
 * Builds a Running for each check, holding its report sink, an optional findings sink from the
 * command's writer, the CheckRun and the Check made from the row. It drives them either together
 * through RunTogether or one after another through RunAlone. Outcomes come back in the order of
 * the rows, and RunCheckCommand turns a single check's outcome into a command result.
 */
#include "commands/check_runs.h"

#include "app/app_state.h"
#include "app/catalogue_loading.h"
#include "app/progress_list.h"

#include <memory>
#include <optional>

namespace {

// A check of a run with what it speaks through.
struct Running {
    // Members are built in declaration order: report and data before run, which takes both, and
    // check last, made from the finished run. Reordering the fields would hand CheckRun sinks that
    // are not yet built.
    Running(const Command& row, const CommandInput& input, SharedReadings& readings, FindingSink* progress,
            bool shared)
        : report(row.writes, row.report), data(input.findings ? input.findings->Begin(row) : nullptr) {
        // The progress list comes first among the sinks when it is on; the data sink is added only
        // when the command has a findings writer.
        std::vector<FindingSink*> sinks;
        if (progress) sinks.push_back(progress);
        if (data) sinks.push_back(data.get());
        run.emplace(input, std::move(sinks), report, readings, shared, progress != nullptr, data != nullptr);
        check = row.check(*run);
    }
    RunningCheck Driven() { return {*check, *run}; }

    ReportSink report;
    std::unique_ptr<FindingSink> data;
    std::optional<CheckRun> run;
    std::unique_ptr<Check> check;
};

const Message& NotOpenedOf(const Command& row) {
    // An empty Message for rows without their own, kept static so that the returned reference
    // stays valid.
    static const Message nothing;
    return row.notOpened ? *row.notOpened : nothing;
}

CommandResult ResultOf(CheckStatus status) {
    switch (status) {
        case CheckStatus::Findings:
            return CommandResult::Findings;
        case CheckStatus::Clean:
            return CommandResult::NothingFound;
        case CheckStatus::CouldNotRun:
            break;
    }
    // CouldNotRun, and any value the switch does not name, gives Failed.
    return CommandResult::Failed;
}

}  // namespace

std::vector<CheckOutcome> RunChecks(std::span<const Command* const> checks, const CommandInput& input) {
    SharedReadings readings;
    ProgressListSink progressList;
    FindingSink* progress = ProgressListOn ? &progressList : nullptr;
    std::vector<CheckOutcome> outcomes;
    // Several checks without the progress list share readings and run together. Each Running lives
    // on the heap and stays alive until RunTogether returns, because the entries of driven refer
    // into it.
    if (checks.size() > 1 && !progress) {
        std::vector<std::unique_ptr<Running>> running;
        std::vector<RunningCheck> driven;
        for (const Command* row : checks) {
            running.push_back(std::make_unique<Running>(*row, input, readings, progress, true));
            driven.push_back(running.back()->Driven());
        }
        return RunTogether(driven);
    }
    // On the one-by-one path, several checks first test once that the catalogue reads whole; a
    // single check skips the test and gets an empty Message.
    const Message unread = checks.size() > 1 ? CatalogueReadsWhole(input.catalogueFolder) : Message();
    for (const Command* row : checks) {
        Running running(*row, input, readings, progress, false);
        if (!unread) {
            outcomes.push_back(RunAlone(running.Driven(), NotOpenedOf(*row)));
            continue;
        }
        // When it does not read whole, each check ends as Failed with that reason instead of
        // running.
        running.run->KeepReason(unread);
        outcomes.push_back(EndCheck(*running.run, CheckEnd::Failed));
    }
    return outcomes;
}

// A check that left part of what it checks unread still says what it checked.
CommandResult RunCheckCommand(const Command& check, const CommandInput& input) {
    // A one-element array, so the single check takes the same RunChecks path and gets exactly one
    // outcome.
    const Command* const one[] = {&check};
    const CheckOutcome outcome = RunChecks(one, input).front();
    // The summary is given when the check ran, or when it could not run but still checked part of
    // its input.
    if (input.summary && !outcome.summary.empty() &&
        (outcome.partial || outcome.status != CheckStatus::CouldNotRun))
        input.summary(outcome.summary);
    return ResultOf(outcome.status);
}
