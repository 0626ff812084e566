// Findings as records: a check hands each one, once, to the sinks its run was given (the text report,
// the progress list, verrant-cli's JSON and SARIF), so that what a report says and what a document
// says of the same finding cannot differ.
#pragma once

#include "app/messages.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// How much a kind of finding weighs where findings are judged, as in a SARIF log's levels.
enum class Severity { Error, Warning };

// A kind of finding of a check: its name in the documents and its weight.
struct FindingKind {
    const char* name = nullptr;  // "doubled-object"
    Severity severity = Severity::Warning;
};

// A line a report writes: a short lead and a tail, such as a catalogue line, written after it as it is.
struct TextLine {
    TextLine(std::string_view lead, std::string_view tail = {}) : lead(lead), tail(tail) {}
    std::string_view lead, tail;
};

// What a check found. The views hold while the sinks have it; "" and 0 stand for none.
struct Finding {
    static constexpr std::size_t LastLine = static_cast<std::size_t>(-1);
    int kind = 0;                          // its place among its check's kinds
    std::span<const TextLine> lines = {};  // what the report writes for it, in order
    std::size_t messageLine = LastLine;    // the one of them that says it: the message of the documents
    long long line = 0;             // physical line of static.ini: the object's header or the line itself
    std::string_view section = {};  // the object's section name
    long long otherLine = 0;        // the next header of the same section name (doubled objects)
    std::string_view field = {};    // Mesh, MeshLive or MeshDead
    std::string_view mesh = {};     // the mesh path as the check keeps it
    std::string_view map = {};      // the map file: relative to the maps folder as the report names it,
                                    // else in full
    std::string_view text = {};     // the offending line itself (irregular entries)

    std::string MessageText() const;
};

// How a check ended, once its report was written or could not be.
enum class CheckStatus { Findings, Clean, CouldNotRun };

struct CheckOutcome {
    CheckStatus status = CheckStatus::CouldNotRun;
    int findings = 0;      // every finding it handed on
    Message reason;        // why it could not run, as the user was told (or as it is to be told)
    std::string report;    // the report it put in place, by its file name; "" when none
    std::string summary;   // a line of its own for verrant-cli's standard output; "" when none
    bool partial = false;  // it checked what it could read and reported it, but not all could be read
};

// Takes the findings of one check as they come, and how the check ended.
class FindingSink {
   public:
    virtual ~FindingSink() = default;
    virtual void Found(const Finding& finding) = 0;
    // A line of the progress list, a text followed by more; the list starts empty again.
    virtual void Progress(std::string_view, std::string_view) {}
    virtual void ClearProgress() {}
    // The check has ended so. A sink that cannot finish its own part (a report that cannot be put in
    // place) changes the outcome and tells the user.
    virtual void End(CheckOutcome&) {}
};
