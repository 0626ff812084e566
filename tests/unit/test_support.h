// A scratch folder per test, the scripted platform reset, and file helpers.
#pragma once

#include "commands/command_table.h"
#include "file_faults.h"
#include "scripted_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

// A fresh scratch folder holding the desktop, with the scripted platform and application state reset.
class ScratchTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a name inside the scratch folder.
    std::string Host(const std::string& relative) const;
    // Program path ("\" separators) of a folder inside the scratch folder, ending in "\".
    std::string Folder(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Writes static.ini into a catalogue folder and makes it the known catalogue folder.
    void UseCatalogue(const std::string& bytes,
                      const std::string& folder = "mods/std/com/maddox/il2/objects");
    std::string Desktop(const std::string& name) const { return Read("Desktop/" + name); }
    Strings ProgressLines() const;
    // Titles and texts of the message boxes shown, as "Title: text".
    Strings Messages() const;
    // The same, each followed by the file failure it carries when it carries one.
    Strings MessagesWithReasons() const;
    // A fresh scratch folder and platform, for cases run in a loop.
    void Restart();

    std::string root;

   private:
    int starts = 0;
};

// Runs the check of the row alone on the folders of the application state, as its command does, with
// the progress list when it is on. make gives another unit (one with smaller windows), window another
// number of names a window.
CheckOutcome RunCheck(const Command& row, const std::function<std::unique_ptr<Check>(CheckRun&)>& make = {},
                      std::optional<NameWindow> window = {});

// A click on "OK" in the folder chooser.
inline ScriptedStep ChooserOkStep() { return ControlStep("Searching static.ini", 2); }

// The messages less those by which a check says it found nothing: what a test of failures looks at,
// whatever other checks a run has.
Strings WithoutNothingFound(Strings messages);

// Joins lines each followed by CR LF.
std::string CrLf(const Strings& lines);
