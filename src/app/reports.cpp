#include "app/reports.h"

#include "app/findings.h"
#include "app/messages.h"
#include "app/system_folders.h"

namespace {

const std::size_t ReportBlockSize = 1 << 16;

// Kept at the first failure: what fails after it (closing, removing) only cleans up.
void NoteReportFailure(ReportFile& report, const FileFailure& failure) {
    report.failed = true;
    if (!report.failure) report.failure = failure;
}

}  // namespace

void TellReportFailure(const std::string& fileName, const FileFailure& behind) {
    ShowMessage("Report failure", "Can't write " + fileName, behind);
}

bool CreateReportSilently(const std::string& fileName, ReportFile& report) {
    report = ReportFile();
    report.fileName = fileName;
    std::string folder = GetReportFolder();
    FileFailure failure;
    // Without a desktop the report goes to the current folder of the moment.
    if (!folder.empty() && !MakeFolderCurrent(folder, &failure)) {
        NoteReportFailure(report, failure);
        return false;
    }
    report.file = CreateWhole(fileName, &failure);
    if (report.file == 0) NoteReportFailure(report, failure);
    return report.file != 0;
}

bool CreateReport(const std::string& fileName, ReportFile& report) {
    if (CreateReportSilently(fileName, report)) return true;
    TellReportFailure(fileName, report.failure);
    return false;
}

void WriteReportLine(ReportFile& report, std::string_view line) {
    if (report.file == 0) return;
    WriteReportText(report, line);
    report.pending += "\r\n";
}

void WriteReportText(ReportFile& report, std::string_view text) {
    if (report.file == 0) return;
    // A text of a block or more, such as a long catalogue line, goes to the file as it is, uncopied.
    if (text.size() >= ReportBlockSize) {
        WritePendingText(report);
        if (!WriteBytes(report.file, text.data(), text.size())) NoteReportFailure(report, FailureOf(report.file));
        return;
    }
    report.pending += text;
    if (report.pending.size() >= ReportBlockSize) WritePendingText(report);
}

bool WritePendingText(ReportFile& report) {
    if (!report.pending.empty() && !WriteBytes(report.file, report.pending.data(), report.pending.size()))
        NoteReportFailure(report, FailureOf(report.file));
    report.pending.clear();
    return !report.failed;
}

bool FinishReport(ReportFile& report) {
    if (report.file == 0) return false;
    WritePendingText(report);
    FileFailure failure;
    if (report.failed)
        CloseFile(report.file);
    else if (!PutInPlace(report.file, &failure))
        NoteReportFailure(report, failure);
    report.file = 0;
    if (report.failed) {
        TellReportFailure(report.fileName, report.failure);
        return false;
    }
    if (Findings.reportWritten) Findings.reportWritten(report.fileName);
    OpenReportInViewer(report.fileName);
    return true;
}

void DiscardReport(ReportFile& report) {
    if (report.file == 0) return;
    CloseFile(report.file);
    report.file = 0;
}

CommandResult WriteFindingsReport(const FindingsReport& shape, const std::vector<std::string>& findings) {
    FindingsWriter writer{shape};
    for (const std::string& finding : findings) AddFinding(writer, finding);
    return FinishFindings(writer, true);
}

void AddFinding(FindingsWriter& writer, std::string_view finding, std::string_view rest) {
    if (writer.findings++ == 0) {
        writer.notCreated = !CreateReportSilently(writer.shape.fileName, writer.report);
        WriteReportLine(writer.report, writer.shape.heading);
        WriteReportLine(writer.report, "");
    }
    WriteReportText(writer.report, finding);
    WriteReportLine(writer.report, rest);
}

CommandResult FinishFindings(FindingsWriter& writer, bool readWhole) {
    if (!readWhole) {
        DiscardReport(writer.report);
        return CommandResult::Failed;
    }
    if (writer.findings == 0) {
        ShowMessage(writer.shape.noneTitle, writer.shape.noneText);
        return CommandResult::NothingFound;
    }
    if (writer.notCreated) {
        TellReportFailure(writer.shape.fileName, writer.report.failure);
        return CommandResult::Failed;
    }
    return FinishReport(writer.report) ? CommandResult::Findings : CommandResult::Failed;
}

void OpenReportInViewer(const std::string& fileName) { StartTextViewer(fileName, GetReportFolder()); }

bool StartTextViewer(const std::string& fileName, const std::string& workingFolder) {
    std::string viewer = WindowsFolder() + "\\notepad.exe";
    if (StartProcess("\"" + viewer + "\" " + fileName, workingFolder)) return true;
    std::string shellFolder = workingFolder;
    if (shellFolder.empty()) shellFolder = viewer.substr(0, viewer.rfind('\\') + 1);
    return ShellExecuteOpen(viewer, fileName, shellFolder);
}

void OpenCatalogueInViewer(const std::string& catalogueFolder) {
    if (!StartTextViewer("static.ini", catalogueFolder)) ShowMessage("static.ini failure", "Can't open static.ini");
}
