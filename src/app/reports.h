// Report files on the desktop, the report of a check as a sink of its findings, and the text viewer.
#pragma once

#include "app/buffered_writer.h"
#include "app/findings.h"
#include "app/messages.h"
#include "platform/platform.h"

#include <string>
#include <string_view>

struct ReportFile {
    Handle file = 0;
    std::string fileName;
    BufferedWriter text;
    FileFailure failure;  // the first file operation that failed the report
};

// Creates the report in the report folder; an older one is gone from then on, and the new one shows
// under its name only once it is whole. When it cannot be created the user is told ("Report failure")
// and false comes back.
bool CreateReport(const std::string& fileName, ReportFile& report);
// The same without a word when it cannot be created.
bool CreateReportSilently(const std::string& fileName, ReportFile& report);
Message ReportFailure(const std::string& fileName, const FileFailure& behind);
void WriteReportLine(ReportFile& report, std::string_view line);  // followed by CR LF
void WriteReportText(ReportFile& report, std::string_view text);  // no line end
// Puts the report in place and opens it in the viewer. When its text did not all reach the disk, the
// report is dropped and the user told; what was told comes back.
Message PutReportInPlace(ReportFile& report);
// Drops a report that will not be finished, as after a catalogue that could not be read to its end;
// the user is not told.
void DiscardReport(ReportFile& report);

// How a check's report reads.
enum class ReportMade {
    AtFirstFinding,  // with nothing found there is no report, and a message says so
    WhenBegun,       // the check makes it before its first finding, and it stands with nothing found
};
struct ReportShape {
    const char* heading = "";  // written as it is before the findings
    ReportMade made = ReportMade::AtFirstFinding;
    // With nothing found, the message (AtFirstFinding), or the text after the heading (WhenBegun).
    const char* noneTitle = "";
    const char* noneText = "";
};

// A check's report as a sink of its findings: each finding's lines as they come, the report put in
// place and opened when the check ends; dropped when the check could not run.
class ReportSink : public FindingSink {
   public:
    ReportSink(std::string fileName, const ReportShape& shape)
        : fileName_(std::move(fileName)), shape_(shape) {}
    // Makes the report now; false when it cannot be made.
    bool Make();
    void Found(const Finding& finding) override;
    void End(CheckOutcome& outcome) override;

   private:
    std::string fileName_;
    const ReportShape& shape_;
    ReportFile report_;
    bool made_ = false;
    int findings_ = 0;
};

void OpenReportInViewer(const std::string& fileName);
bool StartTextViewer(const std::string& fileName, const std::string& workingFolder);
void OpenCatalogueInViewer(const std::string& catalogueFolder);
