#include "checks/empty_references.h"

#include "app/app_state.h"
#include "app/catalogue_loading.h"
#include "app/findings.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "app/reports.h"
#include "catalogue/catalogue_reader.h"

#include <utility>

// Whole-line equality: the key followed by anything but blanks names a mesh, or at least something.
LineConsumer EmptyReferenceLines(std::function<void(const EmptyReference&)> sink) {
    // The section name is kept: the line it was cut from is gone by the time a key follows.
    return [sink = std::move(sink), reference = EmptyReference(), sectionName = KeptText()](
               LineReader& catalogue, std::string_view, std::string_view line) mutable {
        if (IsBuildingHeader(line)) {
            ++reference.objectNumber;
            sectionName.Keep(catalogue, SectionNameByEnds(line));
        } else if (line == "Mesh" || line == "MeshLive" || line == "MeshDead") {
            reference.sectionName = sectionName.View();
            reference.key = line;
            reference.line = catalogue.LineNumber();
            sink(reference);
        }
        return true;
    };
}

void ForEachEmptyReferenceLine(const EmptyReference& reference, const std::function<void(std::string_view)>& sink) {
    sink(std::string(14, '*'));
    sink("Object " + std::to_string(reference.objectNumber));
    sink(reference.sectionName);
    sink("Empty reference: " + std::string(reference.key));
}

void BeginEmptyReferences(EmptyReferencesRun& run) {
    if (ProgressListOn) {
        ClearProgressList();
        AddProgressLine("Empty references in your Static.ini");
        AddProgressLine(" ");
    }
    run.made = CreateReportSilently("Empty_references.txt", run.report);
    WriteReportLine(run.report, "Empty references in your static.ini");
    WriteReportLine(run.report, "");
}

LineConsumer EmptyReferenceReportLines(EmptyReferencesRun& run) {
    return EmptyReferenceLines([&run](const EmptyReference& reference) {
        ++run.findings;
        if (ProgressListOn) {
            DrainPendingEvents();
            ForEachEmptyReferenceLine(reference, [](std::string_view line) { AddProgressLine(line); });
        }
        // Only a "Mesh" finding opens with the ruler in the report; the other two run on from the
        // finding before them.
        bool opening = true;
        ForEachEmptyReferenceLine(reference, [&](std::string_view line) {
            if (!std::exchange(opening, false) || reference.key == "Mesh") WriteReportLine(run.report, line);
        });
        if (FindingsWanted())
            NoteFinding({.kind = "empty-reference", .message = "Empty reference: " + std::string(reference.key),
                         .line = reference.line, .section = reference.sectionName, .field = reference.key});
    });
}

CommandResult FinishEmptyReferences(EmptyReferencesRun& run, bool whole, int& findings) {
    const std::string nothingFound = "No empty references found in your static.ini";
    findings = run.findings;
    if (!whole) {
        DiscardReport(run.report);
        return CommandResult::Failed;
    }
    if (!run.made) {
        TellReportFailure(run.report.fileName, run.report.failure);
        return CommandResult::Failed;
    }
    if (findings == 0) {
        if (ProgressListOn) AddProgressLine(nothingFound);
        WriteReportText(run.report, nothingFound);
    }
    if (!FinishReport(run.report)) return CommandResult::Failed;
    return findings == 0 ? CommandResult::NothingFound : CommandResult::Findings;
}

CommandResult FindEmptyReferences(const std::string& catalogueFolder, int& findings) {
    findings = 0;
    LineReader catalogue;
    if (!OpenCatalogue(catalogueFolder, catalogue, CantOpenCatalogue)) return CommandResult::Failed;
    EmptyReferencesRun run;
    BeginEmptyReferences(run);
    // Told before the read, which is not worth its time without a report.
    if (!run.made) return FinishEmptyReferences(run, true, findings);
    FeedPhysicalLines(catalogue, EmptyReferenceReportLines(run));
    return FinishEmptyReferences(run, ReadToTheEnd(catalogue), findings);
}
