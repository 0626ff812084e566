// The one shape of a check: made for a run, it takes the catalogue's lines from a read it may share
// with other checks, then finishes; it hands its findings and progress lines to the sinks of its run.
// The single command, check-all's one read and the progress list all drive checks through it.
#pragma once

#include "app/findings.h"
#include "app/reports.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/name_table.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

// What a check works on, taken from the application state when its command starts.
struct CheckInput {
    std::string catalogueFolder;  // holds static.ini, ends in "\"
    std::string modsRoot;         // the mods folder --tree found, else the catalogue folder cut at its
                                  // first "mods"; ends in "\"
    std::string mapsFolder;       // where every map is looked for, ends in "\"
    std::string mapSelection;     // "folder\*file" of the one map to check
};

// How a check ended its part, before its report was finished.
enum class CheckEnd {
    Complete,  // it read all it needs
    Partial,   // some of what it checks could not be read (told): what it found is reported, yet it failed
    Failed,    // it could not run, or the catalogue was not read whole (told): nothing is reported
};

// The readings the checks of one run share: a kind each, made by the first check that asks for it and
// held by the checks that use it, so that it is gone once the last of them lets go.
using SharedReadings = std::map<std::type_index, std::weak_ptr<void>>;

// What a check's run was given: its input, the sinks of its findings and lines, and what it shares.
class CheckRun {
   public:
    // The sinks beside the check's report: the progress list, a writer of findings as data.
    CheckRun(const CheckInput& input, std::vector<FindingSink*> sinks, ReportSink& report,
             SharedReadings& readings, bool shared, bool listing, bool detailed);

    const CheckInput& input;
    const bool shared;    // the catalogue's read is shared with other checks
    const bool listing;   // the progress list takes the run's lines: they are worth making
    const bool detailed;  // a sink takes findings as data: their lines and sections are worth keeping
    // How many names a check holds at once: a shared read holds a quarter of a lone check's, as others
    // hold theirs beside.
    NameWindow window;

    void Found(const Finding& finding);
    void Progress(std::string_view text, std::string_view more = {});
    void ClearProgress();
    // Makes a report that stands even with nothing found, before the first finding; false when it
    // cannot be made (the user is told when the check ends).
    bool MakeReport() { return report_.Make(); }
    // Tells the user of a failure; the last one told is the check's reason.
    void Tell(const Message& message);
    // Keeps the reason of a failure that the front end tells.
    void KeepReason(const Message& message) { reason_ = message; }
    // A line of the check's own for verrant-cli's standard output.
    void Summarize(std::string line) { summary_ = std::move(line); }
    // A reading the checks of this run share, made by the first that asks for it while none holds it.
    template <typename Reading>
    std::shared_ptr<Reading> Shared() {
        std::weak_ptr<void>& known = readings_[std::type_index(typeid(Reading))];
        std::shared_ptr<void> held = known.lock();
        if (!held) known = held = std::make_shared<Reading>();
        return std::static_pointer_cast<Reading>(held);
    }

    int Findings() const { return findings_; }
    const Message& Reason() const { return reason_; }
    const std::string& Summary() const { return summary_; }
    const std::vector<FindingSink*>& Sinks() const { return sinks_; }

   private:
    std::vector<FindingSink*> sinks_;
    ReportSink& report_;
    SharedReadings& readings_;
    int findings_ = 0;
    Message reason_;
    std::string summary_;
};

class Check {
   public:
    virtual ~Check() = default;
    // Before static.ini opens: false when the check cannot go on (it told why).
    virtual bool Begin() { return true; }
    // Once static.ini is open, before its first line.
    virtual void Start() {}
    // A line of the read, as read and as a catalogue line; false once it needs no more. The views hold
    // until the next line is taken.
    virtual bool TakeLine(LineReader& reader, std::string_view physical, std::string_view line) = 0;
    // After the read, or after static.ini did not open (whole false): lets go of what it holds and
    // reports; a failure of its own is told through the run.
    virtual CheckEnd Finish(bool whole) = 0;
};

// Makes a check for a run; each row of the command table that is a check names one. It is given as a
// function or not at all, never as a null one, so that whether a row has a check is known at compile time.
class CheckMaker {
   public:
    using Function = std::unique_ptr<Check> (*)(CheckRun& run);
    constexpr CheckMaker() = default;
    constexpr CheckMaker(Function make) : make_(make), given_(true) {}
    CheckMaker(std::nullptr_t) = delete;
    constexpr explicit operator bool() const { return given_; }
    std::unique_ptr<Check> operator()(CheckRun& run) const { return make_(run); }

   private:
    Function make_ = nullptr;
    bool given_ = false;
};

template <typename Unit, auto... Arguments>
std::unique_ptr<Check> Make(CheckRun& run) {
    return std::make_unique<Unit>(run, Arguments...);
}

struct RunningCheck {
    Check& check;
    CheckRun& run;
};
// Drives one check over a read of its own: begins it, opens static.ini (telling notOpened when it
// does not open), gives it every line, finishes it and ends it with its sinks.
CheckOutcome RunAlone(const RunningCheck& running, const Message& notOpened);
// Drives several checks over one read of static.ini: each begins, takes the lines it wants, and then
// finishes and ends in its turn. A catalogue that does not read whole is told of once, and no check
// reports.
std::vector<CheckOutcome> RunTogether(std::span<const RunningCheck> checks);
// Ends a check so, with its sinks: a report that cannot be finished fails it.
CheckOutcome EndCheck(CheckRun& run, CheckEnd end);
