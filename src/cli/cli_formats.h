// verrant-cli's findings written as one JSON document or as a SARIF 2.1.0 log, and a baseline read
// back from such a JSON document.
#pragma once

#include "cli/cli_findings.h"

#include <map>
#include <string>

std::string FindingsJson(const FindingsRun& run, const char* version);
std::string FindingsSarif(const FindingsRun& run, const char* version);
// The identities of the findings of a document FindingsJson wrote, each with how often it holds
// it; false, with the reason, when the text is not such a document.
bool ReadBaseline(const std::string& text, std::map<std::string, int>& identities, std::string& error);
