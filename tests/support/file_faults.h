// Faults and counts of the system's file calls, for tests of failure paths. The test program's own
// open, close, read, write, rename and opendir stand in front of the C library's: the file layer meets
// real failures, told in the system's words, and the product carries no hooks for them.
#pragma once

#include <string>

// Names are bare file or folder names, matched without regard to ASCII letter case.
struct FileFaults {
    std::string failOpen;                // opening this file for reading fails
    std::string failCreate;              // opening this file, or its "<name>.tmp", to write fails
    std::string failReadName;            // reads of this file fail ...
    long long failReadAfterBytes = -1;   // ... once this many bytes have been read
    std::string failWriteName;           // writes to this file or its "<name>.tmp" fail ...
    long long failWriteAfterBytes = -1;  // ... once this many bytes have been written
    bool failReplace = false;            // every rename fails
    std::string failList;                // listing a folder of this name fails
};

// The reason an injected fault gives, as the system words it.
extern const std::string InjectedReason;

// From now on, until the next call; also forgets the counts.
void SetFileFaults(const FileFaults& faults = {});

// Files opened for reading (any name, or of a bare name) and folders listed since SetFileFaults.
long long ReadingOpens(const std::string& name = "");
long long Listings(const std::string& folderName = "");
