/*
 * Runs line-taking checks over static.ini, alone or several on one pass, and turns how each ended
 * into a CheckOutcome that every sink of its run hears. A check goes through Begin, then Start
 * once the catalogue opened, then TakeLine per line until it returns false, then Finish with
 * whether the catalogue read whole. CheckRun fans findings and progress out to its sinks, the
 * report first.
 */
#include "app/check.h"

#include "app/catalogue_loading.h"
#include "app/messages.h"

#include <algorithm>

namespace {

// Gives every line to each check still taking lines, until none is or the lines end.
void FeedLines(LineReader& catalogue, std::vector<Check*> taking) {
    std::string_view physical;
    while (!taking.empty() && NextPhysicalLine(catalogue, physical)) {
        const std::string_view line = TrimBlanks(physical);
        // taking is a copy, so a check that answers false is dropped from it alone and sees no
        // later lines. The index only advances past a check that keeps taking, so an erase skips
        // none.
        for (std::size_t i = 0; i < taking.size();)
            if (taking[i]->TakeLine(catalogue, physical, line))
                ++i;
            else
                taking.erase(taking.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// A quarter of the names a check holds alone.
NameWindow WindowOf(bool shared) {
    const NameWindow alone;
    // Integer division: a lone window of 10 names would give a shared one of 2.
    return shared ? NameWindow{alone.nameBytes / 4, alone.names / 4} : alone;
}

}  // namespace

CheckRun::CheckRun(const CheckInput& input, std::vector<FindingSink*> sinks, ReportSink& report,
                   SharedReadings& readings, bool shared, bool listing, bool detailed)
    : input(input),
      shared(shared),
      listing(listing),
      detailed(detailed),
      window(WindowOf(shared)),
      sinks_(std::move(sinks)),
      report_(report),
      readings_(readings) {
    // The report first: one that cannot be finished fails the check before the others hear how it ended.
    sinks_.insert(sinks_.begin(), &report);
}

void CheckRun::Found(const Finding& finding) {
    ++findings_;
    for (FindingSink* sink : sinks_) sink->Found(finding);
}

void CheckRun::Progress(std::string_view text, std::string_view more) {
    for (FindingSink* sink : sinks_) sink->Progress(text, more);
}

void CheckRun::ClearProgress() {
    for (FindingSink* sink : sinks_) sink->ClearProgress();
}

void CheckRun::Tell(const Message& message) {
    ShowMessage(message);
    reason_ = message;
}

std::string Finding::MessageText() const {
    // LastLine stands for the final line; the text is that line's lead followed by its tail.
    const TextLine& said = lines[messageLine == LastLine ? lines.size() - 1 : messageLine];
    return std::string(said.lead).append(said.tail);
}

CheckOutcome EndCheck(CheckRun& run, CheckEnd end) {
    CheckOutcome outcome;
    outcome.findings = run.Findings();
    outcome.partial = end == CheckEnd::Partial;
    // Any end but Complete is CouldNotRun even with findings. For example, a Partial end with 3
    // findings gives CouldNotRun, partial true and findings 3.
    outcome.status = end != CheckEnd::Complete ? CheckStatus::CouldNotRun
                     : run.Findings() > 0      ? CheckStatus::Findings
                                               : CheckStatus::Clean;
    outcome.reason = run.Reason();
    outcome.summary = run.Summary();
    for (FindingSink* sink : run.Sinks()) sink->End(outcome);
    return outcome;
}

// The check lets go of what it holds before the user is told why the catalogue failed it.
CheckOutcome RunAlone(const RunningCheck& running, const Message& notOpened) {
    auto& [check, run] = running;
    // A check whose Begin fails never opens the catalogue and is not finished.
    if (!check.Begin()) return EndCheck(run, CheckEnd::Failed);
    LineReader catalogue;
    if (!OpenCatalogueSilently(run.input.catalogueFolder, catalogue)) {
        check.Finish(false);
        if (notOpened) run.Tell(CatalogueFailure(catalogue, notOpened));
        return EndCheck(run, CheckEnd::Failed);
    }
    check.Start();
    FeedLines(catalogue, {&check});
    const Message failure =
        catalogue.ReadFailed() ? CatalogueFailure(catalogue, CantReadCatalogue) : Message();
    catalogue = LineReader();  // closed, and its room given back, before the check reads on
    // Finish is told whether the read reached the end and returns the end that is reported.
    const CheckEnd end = check.Finish(!failure);
    if (failure) run.Tell(failure);
    return EndCheck(run, end);
}

std::vector<CheckOutcome> RunTogether(std::span<const RunningCheck> checks) {
    std::vector<Check*> begun;
    // begun keeps one slot per check, null where Begin failed, so begun[i] still matches
    // checks[i].
    for (const RunningCheck& running : checks)
        begun.push_back(running.check.Begin() ? &running.check : nullptr);
    LineReader catalogue;
    // Only the first check's catalogue folder is opened; every check reads those same lines.
    const bool opened =
        !checks.empty() && OpenCatalogueSilently(checks.front().run.input.catalogueFolder, catalogue);
    if (opened) {
        std::vector<Check*> taking;
        for (Check* check : begun)
            if (check) taking.push_back(check);
        for (Check* check : taking) check->Start();
        FeedLines(catalogue, taking);
    }
    const Message failure = !opened                  ? CatalogueFailure(catalogue, CantOpenCatalogue)
                            : catalogue.ReadFailed() ? CatalogueFailure(catalogue, CantReadCatalogue)
                                                     : Message();
    catalogue = LineReader();
    // On any failure, every begun check is finished with false before the one message is shown,
    // and none is finished again below.
    if (failure) {
        for (Check* check : begun)
            if (check) check->Finish(false);
        ShowMessage(failure);
    }
    std::vector<CheckOutcome> outcomes;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        CheckRun& run = checks[i].run;
        // Only a begun check keeps the shared reason; one that never began ends Failed with
        // whatever reason its run already holds.
        if (failure && begun[i]) run.KeepReason(failure);
        const CheckEnd end = !begun[i] || failure ? CheckEnd::Failed : begun[i]->Finish(true);
        outcomes.push_back(EndCheck(run, end));
    }
    return outcomes;
}
