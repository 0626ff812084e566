/*
 * Writes report files through a buffered writer and puts one in place only when its whole text
 * reached the disk, keeping the first failure as the reason told. ReportSink drives this for a
 * check: Make, or the first finding, creates the file, and Found writes each finding's lines. End
 * then discards it, says that nothing was found, or puts it in place and opens it in the viewer,
 * turning a failure into a CouldNotRun outcome.
 */
#include "app/reports.h"

#include "app/messages.h"
#include "app/system_folders.h"

namespace {

// Kept at the first failure: what fails after it (closing, removing) only cleans up.
void NoteReportFailure(ReportFile& report, const FileFailure& failure) {
    if (!report.failure) report.failure = failure;
}

}  // namespace

Message ReportFailure(const std::string& fileName, const FileFailure& behind) {
    return {"Report failure", "Can't write " + fileName, behind};
}

bool CreateReportSilently(const std::string& fileName, ReportFile& report) {
    // A fresh ReportFile drops any earlier failure, so the one noted below belongs to this
    // attempt.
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
    if (report.file == 0) {
        NoteReportFailure(report, failure);
        return false;
    }
    report.text = BufferedWriter(report.file);
    return true;
}

bool CreateReport(const std::string& fileName, ReportFile& report) {
    if (CreateReportSilently(fileName, report)) return true;
    ShowMessage(ReportFailure(fileName, report.failure));
    return false;
}

void WriteReportLine(ReportFile& report, std::string_view line) { report.text.WriteLine(line); }

void WriteReportText(ReportFile& report, std::string_view text) { report.text.Write(text); }

Message PutReportInPlace(ReportFile& report) {
    if (report.file == 0) return ReportFailure(report.fileName, report.failure);
    FileFailure failure;
    // A flush that fails closes the file without putting it in place, so the partial text never
    // shows under the report's name.
    if (!report.text.Flush()) {
        NoteReportFailure(report, report.text.Failure());
        CloseFile(report.file);
    } else if (!PutInPlace(report.file, &failure)) {
        NoteReportFailure(report, failure);
    }
    report.file = 0;
    if (report.failure) {
        Message told = ReportFailure(report.fileName, report.failure);
        ShowMessage(told);
        return told;
    }
    OpenReportInViewer(report.fileName);
    return {};
}

void DiscardReport(ReportFile& report) {
    if (report.file == 0) return;
    CloseFile(report.file);
    report.file = 0;
}

bool ReportSink::Make() {
    made_ = CreateReportSilently(fileName_, report_);
    WriteReportText(report_, shape_.heading);
    return made_;
}

void ReportSink::Found(const Finding& finding) {
    // With AtFirstFinding the file is made on the first finding only; when that fails, made_ stays
    // false and End tells it.
    if (findings_++ == 0 && shape_.made == ReportMade::AtFirstFinding) Make();
    for (const TextLine& line : finding.lines) {
        WriteReportText(report_, line.lead);
        WriteReportLine(report_, line.tail);
    }
}

// A report that could not be made is told of now, after the check's progress lines.
void ReportSink::End(CheckOutcome& outcome) {
    auto fail = [&outcome](const Message& told) {
        outcome.status = CheckStatus::CouldNotRun;
        outcome.reason = told;
    };
    // A check that could not run and reported no part of its findings leaves no report, and the
    // file is dropped silently.
    if (outcome.status == CheckStatus::CouldNotRun && !outcome.partial) {
        DiscardReport(report_);
        return;
    }
    // With AtFirstFinding and no finding, no file was ever made, so there is nothing to put in
    // place.
    if (findings_ == 0 && shape_.made == ReportMade::AtFirstFinding) {
        // A check that could not read everything calls nothing clean.
        if (!outcome.partial) ShowMessage(shape_.noneTitle, shape_.noneText);
        return;
    }
    if (!made_) {
        Message told = ReportFailure(fileName_, report_.failure);
        ShowMessage(told);
        fail(told);
        return;
    }
    // A WhenBegun report with nothing found gets the none text after its heading.
    if (findings_ == 0) WriteReportText(report_, shape_.noneText);
    if (Message told = PutReportInPlace(report_)) {
        fail(told);
        return;
    }
    outcome.report = fileName_;
}

void OpenReportInViewer(const std::string& fileName) { StartTextViewer(fileName, GetReportFolder()); }

bool StartTextViewer(const std::string& fileName, const std::string& workingFolder) {
    std::string viewer = WindowsFolder() + "\\notepad.exe";
    // The viewer is started directly first; the shell open is tried only when that fails.
    if (StartProcess("\"" + viewer + "\" " + fileName, workingFolder)) return true;
    std::string shellFolder = workingFolder;
    // Without a working folder the shell open runs in the viewer's own folder: for
    // C:\Windows\notepad.exe, the cut just past the last backslash keeps C:\Windows\.
    if (shellFolder.empty()) shellFolder = viewer.substr(0, viewer.rfind('\\') + 1);
    return ShellExecuteOpen(viewer, fileName, shellFolder);
}

void OpenCatalogueInViewer(const std::string& catalogueFolder) {
    if (!StartTextViewer("static.ini", catalogueFolder))
        ShowMessage("static.ini failure", "Can't open static.ini");
}
