// The viewer: Notepad from the Windows folder, started in the file's folder, else the shell's open.
#include "app/reports.h"

#include "test_support.h"

namespace {

// One scripted platform setup (WINDIR, and whether a process start and a shell open succeed) and
// what the viewer should then do.
struct ViewerCase {
    std::string name;
    bool processStarts, shellOpens;
    std::string windir;
    StartedProcess expected;  // how the viewer was started; empty command line and file: not at all
    Strings messages;
};

}  // namespace

TEST_F(ScratchTest, ViewerStartsNotepadOrFallsBackToTheShell) {
    const std::string notepad = "C:\\WINDOWS\\notepad.exe", folder = "D:\\Sim\\objects\\";
    // The no WINDIR case still expects the C:\WINDOWS notepad path. The shell case expects an
    // empty command line, with notepad as the file and static.ini as its parameter.
    const ViewerCase cases[] = {
        {"process",
         true,
         true,
         "D:\\WIN",
         {"\"D:\\WIN\\notepad.exe\" static.ini", folder, false, "", ""},
         {}},
        {"shell", false, true, "C:\\WINDOWS", {"", folder, true, notepad, "static.ini"}, {}},
        {"no WINDIR", true, true, "", {"\"" + notepad + "\" static.ini", folder, false, "", ""}, {}},
        {"neither",
         false,
         false,
         "C:\\WINDOWS",
         StartedProcess(),
         {"static.ini failure: Can't open static.ini"}},
    };
    for (const ViewerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh platform per case limits ScriptedProcesses to this case's starts, which the size
        // check below relies on.
        Restart();
        ScriptedSetEnvironment("WINDIR", c.windir);
        ScriptedSetProcessStarts(c.processStarts, c.shellOpens);
        OpenCatalogueInViewer(folder);
        EXPECT_EQ(Messages(), c.messages);
        if (c.messages.empty()) {
            ASSERT_EQ(ScriptedProcesses().size(), 1u);
            // Joins all fields into one string, so a mismatch shows every field at once.
            auto described = [](const StartedProcess& p) {
                return p.commandLine + "|" + p.workingFolder + (p.throughShell ? "|shell|" : "||") + p.file +
                       "|" + p.parameters;
            };
            EXPECT_EQ(described(ScriptedProcesses()[0]), described(c.expected));
        }
    }
}
