// A file shown under its name only whole: CreateWhole against what is at the name and at "<name>.tmp".
#include "test_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class WholeFileTest : public ScratchTest {
   protected:
    std::string Name() const { return Folder("Desktop") + "Report.txt"; }
    // Writes and puts in place a file made by CreateWhole; true when all of it went well.
    static bool WriteWhole(Handle file, const std::string& bytes) {
        return WriteBytes(file, bytes.data(), bytes.size()) && PutInPlace(file);
    }
    bool IsAt(const std::string& relative) const {
        std::error_code error;
        return fs::exists(fs::symlink_status(Host(relative), error));
    }
};

}  // namespace

TEST_F(WholeFileTest, WhatIsAtTheNameOrTheTemporaryName) {
    const bool root = geteuid() == 0;  // root writes a write-protected file
    // at: the name's host path; theirs: a stranger's file.
    using Plant = std::function<void(const std::string& at, const std::string& theirs)>;
    struct Case {
        const char* what;
        Plant plant;
        std::string reason;  // "" when the file is made; otherwise the end of the failure told
        bool nameStays;      // what was at the name is still there after a refusal
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto&) {}, "", false},
        {"an older report", [](auto& at, auto&) { std::ofstream(at) << "old"; }, "", false},
        {"a link", [](auto& at, auto& theirs) { fs::create_symlink(theirs, at); }, "Report.txt: a link",
         true},
        {"a hard link", [](auto& at, auto& theirs) { fs::create_hard_link(theirs, at); },
         "Report.txt: a link", true},
        {"a folder", [](auto& at, auto&) { fs::create_directory(at); }, "Report.txt: Is a directory", true},
        {"a pipe", [](auto& at, auto&) { mkfifo(at.c_str(), 0600); }, "Report.txt: No such device or address",
         true},
        {"a write-protected report",
         [](auto& at, auto&) {
             std::ofstream(at) << "old";
             chmod(at.c_str(), 0444);
         },
         root ? "" : "Report.txt: Permission denied", !root},
        {"a dead run's leftover", [](auto& at, auto&) { std::ofstream(at + ".tmp") << "cut"; }, "", false},
        {"a link as leftover", [](auto& at, auto& theirs) { fs::create_symlink(theirs, at + ".tmp"); },
         "Report.txt.tmp: a link", false},
        {"a folder as leftover", [](auto& at, auto&) { fs::create_directory(at + ".tmp"); },
         "Report.txt.tmp: Is a directory", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Write("theirs.txt", "theirs");
        c.plant(Host("Desktop/Report.txt"), Host("theirs.txt"));
        const bool leftoverPlanted = IsAt("Desktop/Report.txt.tmp");
        FileFailure creation;
        Handle file = CreateWhole(Name(), &creation);
        const std::string failure = creation.Told();
        EXPECT_EQ(IsAt("Desktop/Report.txt"), c.nameStays) << "an older file goes at once";
        EXPECT_EQ(Read("theirs.txt"), "theirs");
        if (!c.reason.empty()) {
            EXPECT_EQ(file, 0u);
            EXPECT_TRUE(failure.ends_with(c.reason)) << failure;
            EXPECT_EQ(IsAt("Desktop/Report.txt.tmp"), leftoverPlanted) << "what is in the way stays";
            continue;
        }
        ASSERT_NE(file, 0u) << failure;
        EXPECT_EQ(Read("Desktop/Report.txt.tmp"), "") << "a leftover is never written on";
        EXPECT_TRUE(WriteWhole(file, "new"));
        EXPECT_EQ(Read("Desktop/Report.txt"), "new");
        EXPECT_FALSE(IsAt("Desktop/Report.txt.tmp"));
    }
}

// A live run holds the lock on its "<name>.tmp" until the file is in place: the other run fails and
// leaves it alone, before the move as after it.
TEST_F(WholeFileTest, LiveRunKeepsItsFile) {
    Write("Desktop/Report.txt.tmp", "being written");
    int other = open(Host("Desktop/Report.txt.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    FileFailure failure;
    EXPECT_EQ(CreateWhole(Name(), &failure), 0u);
    EXPECT_TRUE(failure.Told().ends_with("Report.txt.tmp: being written by another run"));
    EXPECT_EQ(Read("Desktop/Report.txt.tmp"), "being written");
    close(other);

    Handle first = CreateWhole(Name());
    ASSERT_NE(first, 0u);
    EXPECT_EQ(CreateWhole(Name()), 0u) << "its own lock";
    EXPECT_TRUE(WriteWhole(first, "first"));
    EXPECT_TRUE(WriteWhole(CreateWhole(Name()), "second"));
    EXPECT_EQ(Read("Desktop/Report.txt"), "second");
}

TEST_F(WholeFileTest, FileNotWholeLeavesNeitherName) {
    const struct {
        const char* what;
        FileFaults faults;
        bool closedInstead;  // CloseFile rather than PutInPlace
    } cases[] = {
        {"a write that fails", {.failWriteName = "Report.txt", .failWriteAfterBytes = 2}, true},
        {"a move that fails", {.failReplace = true}, false},
        {"closed, not put in place", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Write("Desktop/Report.txt", "old");
        SetFileFaults(c.faults);
        Handle file = CreateWhole(Name());
        ASSERT_NE(file, 0u);
        WriteBytes(file, "new", 3);
        EXPECT_EQ(c.closedInstead ? CloseFile(file) : PutInPlace(file), c.closedInstead);
        EXPECT_FALSE(IsAt("Desktop/Report.txt"));
        EXPECT_FALSE(IsAt("Desktop/Report.txt.tmp"));
        EXPECT_FALSE(PutInPlace(file)) << "the handle is gone";
    }
}
