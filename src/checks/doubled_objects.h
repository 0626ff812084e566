// ".. doubled objects": building headers whose section names occur more than once.
#pragma once

#include "app/check.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/name_table.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One building header, with the index of the next header of the same section name; -1 when no
// later one has it.
struct NamedObject {
    int index = 0;
    std::string_view name;  // holds while the sink has it
    int next = -1;
    long long line = 0, nextLine = 0;  // the physical lines of the two headers, when kept
};

// The headers of one window of the catalogue, each with its next repetition once known. Once the
// window is full the later headers are scanned for the repetitions of its latest names.
struct DoubledWindow {
    DoubledWindow(NameWindow limits, bool keepLines);
    HeldNames held;
    std::vector<int> next;
    // The headers' lines and those of their next repetitions, kept only for findings as data: they
    // cost a tenth of the check's time.
    bool keepLines = false;
    std::vector<long long> lines, nextLines;
    NameTable latest;         // each name's latest place in the window
    std::size_t waiting = 0;  // names whose latest place has no next yet
    long long following = 0;  // the index of the next header read
    bool full = false;        // a header did not fit: the catalogue goes on after the window
};
// Takes a catalogue line, from the window's first header on; false once no later line can change it.
bool TakeDoubledLine(DoubledWindow& window, LineReader& reader, std::string_view line);

// Gives every building header to the sink in file order, paired with its next repetition. The
// names are held a window at a time: the rest of the catalogue is scanned for the repetitions of a
// window's last names before the window goes to the sink. Returns the number of headers, or -1 when
// a pass did not open or was not read whole (the sink may have had some headers by then), with the
// reader's reason in readFailure. A first window read ahead in window takes the place of the first
// pass; each window is let go before the next comes in.
long long PairDoubledNames(const CataloguePass& openPass, NameWindow limits, bool keepLines,
                           Message& readFailure, const std::function<void(const NamedObject&)>& sink,
                           std::optional<DoubledWindow>& window);
std::string DoubledObjectLine(const NamedObject& object);

// The check: a finding per pair, in the order of the first header.
class DoubledObjects : public Check {
   public:
    explicit DoubledObjects(CheckRun& run) : run_(run) {}
    void Start() override;
    bool TakeLine(LineReader& reader, std::string_view physical, std::string_view line) override;
    CheckEnd Finish(bool whole) override;

   private:
    CheckRun& run_;
    std::optional<DoubledWindow> window_;
};
