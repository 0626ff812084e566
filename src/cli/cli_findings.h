// verrant-cli's findings as data: each check's findings in UTF-8 as they come, less those a baseline
// of an earlier run holds, written as one JSON document or a SARIF 2.1.0 log as the checks end. A
// check's findings wait in a scratch file until the document's order lets them out, so that memory
// does not grow with them.
#pragma once

#include "app/buffered_writer.h"
#include "cli/cli_formats.h"
#include "commands/command_table.h"

#include <memory>
#include <string>
#include <vector>

enum class DocumentFormat {
    None,  // no document: the baseline changes the exit status alone
    Json,
    Sarif,
};

struct DocumentPlaces {
    int codePage = 0;
    std::string catalogue;     // UTF-8 path of static.ini; "" when none was known
    std::string reportFolder;  // the program's path, ending in "\\"
    SarifPlaces sarif;         // where a SARIF log's locations point
};

class FindingsDocument : public FindingsWriter {
   public:
    FindingsDocument(DocumentFormat format, DocumentPlaces places, Baseline baseline, BufferedWriter& out,
                     const char* version);
    ~FindingsDocument() override;
    std::unique_ptr<FindingSink> Begin(const Command& check) override;
    // Writes the rest of the document; what failed when a scratch file did, else nothing.
    FileFailure Finish();
    int LeftOut() const { return leftOut_; }
    bool AnyFindingLeft() const { return anyLeft_; }

   private:
    class CheckSink;
    class Spool;
    void EndCheck(CheckSink& check, const CheckOutcome& outcome);

    const DocumentFormat format_;
    const DocumentPlaces places_;
    Baseline baseline_;
    BufferedWriter& out_;
    const std::string version_;
    std::size_t checks_ = 0;
    int leftOut_ = 0;
    bool anyLeft_ = false;
    std::unique_ptr<Spool> results_;  // SARIF: every check's results, in the checks' order
    struct Rule;
    std::vector<Rule> rules_;
    FileFailure failure_;
};
