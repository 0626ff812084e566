// ".. irregular entrys": catalogue lines that begin with none of the known prefixes.
#pragma once

#include "app/check.h"
#include "catalogue/catalogue_reader.h"

#include <string>
#include <string_view>

// The first known prefix the line begins with, or "" when it begins with none.
std::string_view RegularLinePrefixOf(std::string_view line);

// The check: a finding per irregular line, as the lines come.
class IrregularEntries : public Check {
   public:
    explicit IrregularEntries(CheckRun& run) : run_(run) {}
    void Start() override;
    bool TakeLine(LineReader& reader, std::string_view physical, std::string_view line) override;
    CheckEnd Finish(bool whole) override;

   private:
    CheckRun& run_;
    int objectNumber_ = 0;  // "[buil" lines up to and including the latest
    KeptText sectionName_;  // bracket cut of that line, for findings as data; "" before the first
    long long judged_ = 0;  // the lines judged, regular ones counted only with the progress list
};
