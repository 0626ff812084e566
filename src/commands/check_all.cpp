#include "commands/check_all.h"

#include "app/app_state.h"
#include "app/catalogue_loading.h"
#include "app/messages.h"
#include "checks/doubled_objects.h"
#include "checks/empty_references.h"
#include "checks/irregular_entries.h"
#include "checks/mesh_references.h"
#include "maps/all_maps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The checks check-all's reads serve, by the words that name them on verrant-cli's command line; the
// command table gives their order, reports and summary names.
enum StepIndex { DoubledObjects, IrregularEntries, EmptyReferences, WrongSimReferences, DoubledUsedSims, AllMaps };
const char* const StepWords[] = {"doubled-objects",      "irregular-entries", "empty-references",
                                 "wrong-sim-references", "doubled-used-sims", "missing-objects --all-maps"};

const char* const* StepOf(const Command& command) {
    return std::find(std::begin(StepWords), std::end(StepWords), CliWords(command));
}

struct StepOutcome {
    CommandResult result = CommandResult::Failed;
    int findings = 0;
};
using Outcomes = std::array<StepOutcome, std::size(StepWords)>;

int FindingsOfAllMaps(const AllMapsCount& count) { return count.namesMissing + count.notMaps; }

// The two mesh checks on one index: made by the first, or read ahead.
void RunMeshChecks(const CommandInput& input, SharedMeshIndex& meshIndex, Outcomes& outcomes,
                   const std::function<void(StepIndex)>& ended = {}) {
    meshIndex.forASecondCheck = true;
    for (auto [step, check] : {std::pair{WrongSimReferences, MeshCheck::MissingMeshes},
                               std::pair{DoubledUsedSims, MeshCheck::SharedLiveDeadMeshes}}) {
        outcomes[step].result = CheckMeshReferencesSharing(input.catalogueFolder, input.modsRoot, check, meshIndex,
                                                           outcomes[step].findings);
        if (ended) ended(step);
    }
}

// Tells the caller that follows the checks, as for findings as data, of a check's end as it comes.
std::function<void(StepIndex)> EndTeller(const CommandInput& input, const Outcomes& outcomes) {
    return [&input, &outcomes](StepIndex step) {
        if (input.checkDone) input.checkDone(StepWords[step], outcomes[step].result);
    };
}

// Ends every check as one that could not run.
Outcomes NoneRan(const std::function<void(StepIndex)>& ended) {
    Outcomes outcomes;
    for (std::size_t step = 0; step < std::size(StepWords); ++step) ended(static_cast<StepIndex>(step));
    return outcomes;
}

// With the progress list each check reads the catalogue on its own, so that the lines of each come
// in turn; one that does not read whole is told of once, before any check runs.
Outcomes RunEachInTurn(const CommandInput& input) {
    Outcomes outcomes;
    const auto ended = EndTeller(input, outcomes);
    const std::string& folder = input.catalogueFolder;
    if (!CatalogueReadsWhole(folder, CantOpenCatalogue)) return NoneRan(ended);
    outcomes[DoubledObjects].result = FindDoubledObjects(folder, outcomes[DoubledObjects].findings);
    ended(DoubledObjects);
    outcomes[IrregularEntries].result = CheckIrregularEntries(folder, outcomes[IrregularEntries].findings);
    ended(IrregularEntries);
    outcomes[EmptyReferences].result = FindEmptyReferences(folder, outcomes[EmptyReferences].findings);
    ended(EmptyReferences);
    {
        SharedMeshIndex meshIndex;  // gone before the names of the maps come
        RunMeshChecks(input, meshIndex, outcomes, ended);
    }
    AllMapsCount count;
    outcomes[AllMaps].result = CheckAllMaps(folder, input.mapsFolder, count);
    outcomes[AllMaps].findings = FindingsOfAllMaps(count);
    ended(AllMaps);
    return outcomes;
}

// A quarter of the names a check holds alone: a shared read holds them, for the doubled objects and
// the maps at once, beside the mesh index. A catalogue with more is read again for the rest.
const NameWindow SharedReadWindow = {NameWindow().nameBytes / 4, NameWindow().names / 4};

// Without the progress list every check takes its lines from one read of the catalogue, and each then finishes in
// its turn. The maps are checked before the meshes are searched, with their messages held for their
// turn, so that the catalogue's names are gone before the search takes its memory.
Outcomes RunInOnePass(const CommandInput& input) {
    Outcomes outcomes;
    const auto ended = EndTeller(input, outcomes);
    LineReader catalogue;
    if (!OpenCatalogue(input.catalogueFolder, catalogue, CantOpenCatalogue)) return NoneRan(ended);
    std::optional<DoubledWindow> doubled(std::in_place, SharedReadWindow);
    IrregularEntriesRun irregular;
    EmptyReferencesRun empty;
    BeginEmptyReferences(empty);
    SharedMeshIndex meshIndex;
    std::vector<LineConsumer> consumers = {DoubledWindowLines(*doubled), IrregularEntryLines(irregular),
                                           EmptyReferenceReportLines(empty),
                                           MeshIndexLines(meshIndex.index, 0, MeshWindowEntries)};
    FeedPhysicalLines(catalogue, consumers);
    const bool whole = ReadToTheEnd(catalogue);
    // What the consumers kept of the last lines, and the reader's room, go before the checks finish.
    consumers.clear();
    catalogue = LineReader();
    StepOutcome& irregularOutcome = outcomes[IrregularEntries];
    StepOutcome& emptyOutcome = outcomes[EmptyReferences];
    if (!whole) {  // what was begun is dropped; the user was told once
        FinishIrregularEntries(irregular, false, irregularOutcome.findings);
        FinishEmptyReferences(empty, false, emptyOutcome.findings);
        return NoneRan(ended);
    }
    // A catalogue larger than the window is read again for the rest of its names; the mesh index
    // is not held through those reads, its checks read it again.
    meshIndex.readAhead = !doubled->full;
    if (doubled->full) meshIndex.index = MeshIndex();
    const CataloguePass passes = PassesAfterSharedRead(input.catalogueFolder);
    StepOutcome& doubledOutcome = outcomes[DoubledObjects];
    doubledOutcome.result = ReportDoubledObjects(passes, SharedReadWindow, &*doubled, doubledOutcome.findings);
    ended(DoubledObjects);
    irregularOutcome.result = FinishIrregularEntries(irregular, true, irregularOutcome.findings);
    ended(IrregularEntries);
    emptyOutcome.result = FinishEmptyReferences(empty, true, emptyOutcome.findings);
    ended(EmptyReferences);
    irregular = IrregularEntriesRun();  // with the room of their reports' writes
    empty = EmptyReferencesRun();

    // The maps take the same names as the doubled objects, without their pairing.
    doubled->next = {};
    doubled->latest = {};
    HoldMessages();
    AllMapsCount count;
    outcomes[AllMaps].result =
        CheckAllMapsOver(passes, input.mapsFolder, count, SharedReadWindow, &doubled->held, !doubled->full);
    outcomes[AllMaps].findings = FindingsOfAllMaps(count);
    std::vector<Message> mapsMessages = StopHoldingMessages();
    doubled.reset();

    RunMeshChecks(input, meshIndex, outcomes, ended);
    ShowMessages(mapsMessages);
    ended(AllMaps);
    return outcomes;
}

std::string SummaryLine(const std::string& name, const std::string& count, const std::string& outcome) {
    char line[160];
    std::snprintf(line, sizeof line, "%-28s%6s  %s", name.c_str(), count.c_str(), outcome.c_str());
    std::string text = line;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

bool ServedByCheckAll(const Command& command) { return StepOf(command) != std::end(StepWords); }

CommandResult CheckAll(const CommandInput& input) {
    const Outcomes outcomes = ProgressListOn ? RunEachInTurn(input) : RunInOnePass(input);
    bool failed = false, found = false;
    int total = 0;
    std::vector<std::string> lines;
    for (const Command* step : CheckAllCommands()) {
        const std::string name = CliWords(*step);
        const StepOutcome& outcome = outcomes[StepOf(*step) - std::begin(StepWords)];
        if (outcome.result == CommandResult::Failed) {
            failed = true;
            lines.push_back(SummaryLine(name, "-", "could not run"));
            continue;
        }
        found = found || outcome.result == CommandResult::Findings;
        total += outcome.findings;
        lines.push_back(SummaryLine(name, std::to_string(outcome.findings),
                                    outcome.result == CommandResult::Findings ? step->writes : "clean"));
    }
    lines.push_back(SummaryLine("total", std::to_string(total), failed ? "not every check could run" : ""));
    // After every check, so that the progress lines of all of them come first.
    if (input.summary)
        for (const std::string& line : lines) input.summary(line);
    return failed ? CommandResult::Failed : found ? CommandResult::Findings : CommandResult::NothingFound;
}
