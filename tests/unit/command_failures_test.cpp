// Every command's failures: a catalogue that does not open or fails partway, a report or static.ini.tmp
// that cannot be made; each message carries the reason of its own failed file operation, only that.
#include "commands/command_table.h"

#include "app/app_state.h"
#include "location/derived_paths.h"
#include "map_records.h"
#include "test_support.h"

#include <filesystem>
#include <map>

namespace {

// Something for every command to find, so that each goes as far as its report, and long enough that
// a read can fail after the first block.
const std::string Catalogue =
    CrLf({"[***]", "Title Mods", "[buildings.House$A]", "MeshLive", "[buildings.House$A]", "Colour red",
          "MeshLive 3do/a.sim", "MeshDead 3do/a.sim"}) +
    CrLf(Strings(1500, "// " + std::string(100, '-')));
const std::string Map = "mods/mapmods/maps/Fields/actors.static", Objects = "mods/std/com/maddox/il2/objects";
const std::string NotOpened = "static.ini failure: Can't open static.ini",
                  ListNotRead = "static.ini failure:: Can't read the static,ini";

// Each command of verrant-cli, with the file whose creation or writing is made to fail.
struct CommandCase {
    const Command* command;
    std::string output;     // the report, list or temporary file
    std::string notOpened;  // what it says when static.ini does not open
    std::string Words() const { return CliWords(*command); }
};

std::vector<CommandCase> Cases() {
    // Commands with words of their own for a catalogue that does not open; the one-map check says none.
    const std::map<std::string, std::string> notOpenedBy = {
        {"fmb-list", ListNotRead},
        {"fmb-plus-list", ListNotRead},
        {"missing-objects", ""},
        {"renumber", "static.ini failure: Can't open file static.ini"},
        {"denumber", "static.ini failure: Can't open file static.ini"},
    };
    std::vector<CommandCase> cases;
    for (const Command& command : Commands) {
        if (!command.cliName) continue;
        // check-all is failed at its first report; a rewrite at its temporary file.
        std::string output = command.writes ? command.writes : CheckAllCommands().front()->writes;
        if (output == "static.ini") output = "static.ini.tmp";
        std::string words = CliWords(command);
        cases.push_back({&command, output, notOpenedBy.count(words) ? notOpenedBy.at(words) : NotOpened});
    }
    return cases;
}

std::string WriteFailure(const std::string& output) {
    return output == "static.ini.tmp" ? "static.ini failure: Can't write static.ini.tmp"
                                      : "Report failure: Can't write " + output;
}

class CommandFailuresTest : public ScratchTest {
   protected:
    // The reason a fault gives, as the file layer names the file.
    std::string Injected(const std::string& folder, const std::string& name) const {
        return SystemPathOf(Folder(folder)) + name + ": " + InjectedReason;
    }
    std::string OutputFolder(const CommandCase& c) const {
        return c.output == "static.ini.tmp" ? Objects : "Desktop";
    }
    CommandResult Run(const CommandCase& c, const FileFaults& faults) {
        Restart();
        UseCatalogue(Catalogue, Objects);
        Write(Map, MapRecordBytes({BuildingClassName("Missing")}));
        MapsPattern = DeriveMapsPattern(CatalogueFolder);
        SetFileFaults(faults);
        std::string map = Folder("mods/mapmods/maps/Fields") + "*actors.static";
        return RunCommand(*c.command, c.command->takesMap ? map : "");
    }
};

}  // namespace

// Each fault of each command: told once with its own reason; the catalogue stays, nothing cut is left, and
// Each fault of each command: told once with its own reason; the catalogue stays, nothing cut is left,
// and a fault of the catalogue leaves no report at all.
TEST_F(CommandFailuresTest, EachFaultIsToldWithItsOwnReason) {
    enum What { NotOpened, NotRead, NotWritten, NotReplaced };
    for (const CommandCase& c : Cases()) {
        // A check that finds nothing in this catalogue has no report to fail.
        Run(c, {});
        const bool writes = c.output == "static.ini.tmp" || Exists("Desktop/" + c.output);
        // After the run, in the scratch folder of that run.
        auto told = [&](What what) {
            const std::string catalogue = Injected(Objects, "static.ini"),
                              output = Injected(OutputFolder(c), c.output);
            switch (what) {
                case NotOpened:
                    return c.notOpened.empty() ? Strings{} : Strings{c.notOpened, catalogue};
                case NotRead:
                    return Strings{"static.ini failure: Can't read static.ini", catalogue};
                case NotWritten:
                    return Strings{WriteFailure(c.output), output};
                case NotReplaced:
                    return Strings{"static.ini failure: Can't replace static.ini", catalogue};
            }
            return Strings{};
        };
        const struct {
            const char* what;
            FileFaults faults;
            What told;
            bool ofCatalogue;
        } rows[] = {
            {"not opened", {.failOpen = "static.ini"}, NotOpened, true},
            {"read fails early", {.failReadName = "static.ini", .failReadAfterBytes = 40}, NotRead, true},
            {"read fails later", {.failReadName = "static.ini", .failReadAfterBytes = 100000}, NotRead, true},
            {"output not created", {.failCreate = c.output}, NotWritten, false},
            {"output not written", {.failWriteName = c.output, .failWriteAfterBytes = 0}, NotWritten, false},
            {"not replaced", {.failReplace = true}, NotReplaced, true},
        };
        for (const auto& row : rows) {
            if ((row.faults.failReplace && c.output != "static.ini.tmp") || (!row.ofCatalogue && !writes))
                continue;
            SCOPED_TRACE(c.Words() + ": " + row.what);
            EXPECT_EQ(Run(c, row.faults), CommandResult::Failed);
            EXPECT_EQ(WithoutNothingFound(MessagesWithReasons()), told(row.told));
            EXPECT_EQ(Read(Objects + "/static.ini"), Catalogue);
            EXPECT_FALSE(Exists(Objects + "/static.ini.tmp"));
            EXPECT_FALSE(Exists("Desktop/" + c.output)) << "nothing cut off is left";
            for (const StartedProcess& viewer :
                 ScriptedProcesses())  // check-all goes on with its other reports
                EXPECT_EQ(viewer.commandLine.find(c.output), std::string::npos);
            if (row.ofCatalogue) {
                EXPECT_TRUE(std::filesystem::is_empty(Host("Desktop"))) << "no report";
                EXPECT_TRUE(ScriptedProcesses().empty());
            }
        }
    }
}

// A map that passed its test but fails while its names are read is no clean map: the check fails
// with the reason and writes nothing.
TEST_F(CommandFailuresTest, MapThatFailsWhileItIsRead) {
    UseCatalogue(Catalogue, Objects);
    Write(Map, MapRecordBytes(std::vector<std::string>(4000, BuildingClassName("A"))));
    // past the test's 50,000 bytes, within the names' 140,000
    SetFileFaults({.failReadName = "actors.static", .failReadAfterBytes = 60000});
    std::string map = Folder("mods/mapmods/maps/Fields") + "*actors.static";
    EXPECT_EQ(RunCommand(*CommandNamed("missing-objects"), map), CommandResult::Failed);
    const std::string path = Folder("mods/mapmods/maps/Fields") + "actors.static";
    EXPECT_EQ(MessagesWithReasons(),
              (Strings{"Maps failure: Can't read " + path, SystemPathOf(path) + ": " + InjectedReason}));
    EXPECT_TRUE(std::filesystem::is_empty(Host("Desktop"))) << "no report";
    EXPECT_TRUE(ScriptedProcesses().empty());
}
