// Control and inspection of the POSIX file layer, the Linux side and the unit tests' double:
// faults to inject and counters of file-system work.
#pragma once

#include "platform/platform.h"

#include <string>

// Faults the file layer injects, matched on the bare file name, for tests of failure paths.
struct PosixFileFaults {
    std::string failOpen;                   // OpenForReading and ClaimForRewrite of this name fail
    std::string failCreate;                 // CreateWhole and CreateReplacement of this name fail
    std::string failReadName;               // reads of this file fail once ...
    long long failReadAfterBytes = -1;      // ... this many bytes have been read
    std::string failWriteName;              // writes to this file fail once ...
    long long failWriteAfterBytes = -1;     // ... this many bytes have been written
    bool failReplace = false;               // ReplaceClaimedFile and PutInPlace fail
    bool failRemove = false;                // RemoveFile fails
    std::string failList;                   // ListFolder of a folder of this name fails
};

void PosixSetFileFaults(const PosixFileFaults& faults);
// Closes every file and claim, forgets the faults and counters, and takes the process's current folder.
void PosixResetFiles();

// Counters of the file layer, for tests and benchmarks of file-system work.
struct PosixFileCounters {
    long long opens = 0, listings = 0;
    long long caseListings = 0;  // folders listed to match a name's letter case
};
PosixFileCounters PosixCounters();
