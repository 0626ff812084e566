// The progress list window, in which a running check shows what it does.
#pragma once

#include <string>

void OpenProgressList();
void CloseProgressList();
// Callers test ProgressListOn first: these never touch a list that is not open.
void ClearProgressList();
// A line of text followed by more, so that a long catalogue line is passed on as it is, uncopied.
void AddProgressLine(std::string_view text, std::string_view more = {});
