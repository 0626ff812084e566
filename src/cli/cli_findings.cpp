#include "cli/cli_findings.h"

#include "app/app_state.h"
#include "cli/code_page.h"
#include "commands/command_table.h"
#include "platform/console/console.h"

#include <sstream>

namespace {

FindingRecord RecordOf(const Finding& finding, int codePage) {
    FindingRecord record;
    record.kind = finding.kind;
    record.message = DecodeToUtf8(finding.message, codePage);
    record.section = DecodeToUtf8(finding.section, codePage);
    record.field = finding.field;
    record.mesh = DecodeToUtf8(finding.mesh, codePage);
    record.map = PathToUtf8(SystemPathOf(std::string(finding.map)), codePage);
    record.text = DecodeToUtf8(finding.text, codePage);
    record.line = finding.line;
    record.otherLine = finding.otherLine;
    return record;
}

}  // namespace

void GatherFindings(FindingsRun& run) {
    run.messagesSeen = ConsoleMessagesShown();
    Findings.finding = [&run](const Finding& finding) {
        run.pendingByKind[std::string(finding.kind)].push_back(RecordOf(finding, run.codePage));
    };
    Findings.reportWritten = [&run](const std::string& fileName) {
        run.reportsWritten[fileName] = PathToUtf8(SystemPathOf(run.reportFolder + fileName), run.codePage);
    };
}

void EndCheck(FindingsRun& run, const std::string& command, CommandResult result) {
    const bool failed = result == CommandResult::Failed || result == CommandResult::NoFolder;
    // A catalogue that does not read whole is told of once, before the first check, and is the
    // reason of every check after it too.
    const bool told = ConsoleMessagesShown() > run.messagesSeen;
    if (failed && told) run.lastReason = PathToUtf8(ConsoleLastMessage(), run.codePage);
    run.messagesSeen = ConsoleMessagesShown();
    CheckRecord check;
    check.command = command;
    if (const Command* row = CommandWithWords(command)) {
        std::istringstream kinds(row->findingKinds ? row->findingKinds : "");
        for (std::string kind; kinds >> kind; run.pendingByKind.erase(kind))
            for (FindingRecord& finding : run.pendingByKind[kind]) check.findings.push_back(std::move(finding));
        if (auto written = run.reportsWritten.find(row->writes ? row->writes : ""); written != run.reportsWritten.end()) {
            check.report = written->second;
            run.reportsWritten.erase(written);
        }
    }
    check.status = failed ? "could not run" : result == CommandResult::Findings ? "findings" : "clean";
    // The maps folder is told of before the run; a check of every map that cannot list it says nothing.
    if (failed && command.ends_with("--all-maps") && !told && !run.mapsFolderTrouble.empty())
        check.reason = run.mapsFolderTrouble;
    else if (failed)
        check.reason = run.lastReason.empty() ? "see standard error" : run.lastReason;
    run.checks.push_back(std::move(check));
}

std::string IdentityOf(const std::string& command, const FindingRecord& finding) {
    std::string identity;
    for (const std::string* part : {&command, &finding.kind, &finding.section, &finding.field, &finding.mesh,
                                    &finding.map, &finding.text})
        identity.append(*part).push_back('\x1f');
    return identity;
}

int LeaveOutBaselined(FindingsRun& run, std::map<std::string, int> baseline) {
    int leftOut = 0;
    for (CheckRecord& check : run.checks) {
        std::vector<FindingRecord> kept;
        for (FindingRecord& finding : check.findings) {
            auto held = baseline.find(IdentityOf(check.command, finding));
            if (held != baseline.end() && held->second > 0) {
                --held->second;
                ++check.baselined;
            } else {
                kept.push_back(std::move(finding));
            }
        }
        check.findings = std::move(kept);
        leftOut += check.baselined;
        if (check.status == "findings" && check.findings.empty()) check.status = "clean";
    }
    return leftOut;
}

bool AnyCheckFailed(const FindingsRun& run) {
    for (const CheckRecord& check : run.checks)
        if (check.status == "could not run") return true;
    return false;
}

bool AnyFindingLeft(const FindingsRun& run) {
    for (const CheckRecord& check : run.checks)
        if (!check.findings.empty()) return true;
    return false;
}
