// The progress list window, in which a running check shows what it does.
#pragma once

#include "app/findings.h"

#include <string_view>

void OpenProgressList();
void CloseProgressList();
// Callers test ProgressListOn first: these never touch a list that is not open.
void ClearProgressList();
// A line of text followed by more, so that a long catalogue line is passed on as it is, uncopied.
void AddProgressLine(std::string_view text, std::string_view more = {});

// The progress list as a sink of a check's lines; the findings are the report's.
class ProgressListSink : public FindingSink {
   public:
    void Found(const Finding&) override {}
    void Progress(std::string_view text, std::string_view more) override { AddProgressLine(text, more); }
    void ClearProgress() override { ClearProgressList(); }
};
