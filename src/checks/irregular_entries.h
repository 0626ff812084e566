// ".. irregular entrys": catalogue lines that begin with none of the known prefixes.
#pragma once

#include "app/command_result.h"
#include "app/reports.h"

#include "catalogue/catalogue_reader.h"

#include <functional>
#include <string>
#include <string_view>

struct JudgedLine {
    int objectNumber = 0;     // "[buil" lines up to and including this one
    std::string_view prefix;  // the known prefix it begins with; "" for an irregular line
    std::string_view line;    // holds while the sink has it
    long long lineNumber = 0;        // its physical line
    std::string_view sectionName;    // bracket cut of that "[buil" line, when findings are data; "" before
                                     // the first
};

// The first known prefix the line begins with, or "" when it begins with none.
std::string_view RegularLinePrefixOf(std::string_view line);
// Gives the non-empty catalogue lines to the sink in file order with their verdicts; the regular
// ones only when keepRegular is set.
LineConsumer JudgedLines(bool keepRegular, std::function<void(const JudgedLine&)> sink);
// The report line of an irregular line up to the line itself.
std::string IrregularEntryLead(const JudgedLine& entry);

// The check as one consumer of a read of static.ini that other checks may share: its report is
// written as the lines come, its closing lines and message come with FinishIrregularEntries.
struct IrregularEntriesRun {
    FindingsWriter writer{{"Irregular_entrys.txt", "Irregular entrys in your static.ini:", "No irregular objects",
                           "No irregular objects found in your static.ini"}};
    long long judged = 0;
};
LineConsumer IrregularEntryLines(IrregularEntriesRun& run);
// whole: the lines given were the whole catalogue; findings is the number of irregular lines.
CommandResult FinishIrregularEntries(IrregularEntriesRun& run, bool whole, int& findings);

// The check on static.ini in the folder; findings is the number of irregular lines.
CommandResult CheckIrregularEntries(const std::string& catalogueFolder, int& findings);
