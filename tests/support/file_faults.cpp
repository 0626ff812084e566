/*
 * Puts the test program's own open, close, read, write, rename and opendir in front of the C
 * library's, each forwarding to the next definition found with dlsym. The faults are held in
 * globals set by SetFileFaults. open counts reading opens by bare name and records descriptors
 * that an armed read or write fault names. read and write cut each call short at the allowance,
 * then fail with EIO. close forgets the descriptor, and opendir counts listings by bare name.
 */
#include "file_faults.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

FileFaults Faults;
std::map<std::string, long long> OpensByName, ListingsByName;  // lowered bare names
struct Tracked {
    long long read = 0, written = 0;
    bool readFaults = false, writeFaults = false;
};
std::map<int, Tracked> Descriptors;  // open files that a read or write fault may hit

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string BareName(const char* path) {
    std::string text = path;
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return Lowered(text.substr(text.rfind('/') + 1));
}

bool Names(const std::string& fault, const std::string& bare, bool orTemporary = false) {
    // An empty fault name matches nothing, so a default FileFaults injects no fault.
    if (fault.empty()) return false;
    const std::string name = Lowered(fault);
    return bare == name || (orTemporary && bare == name + ".tmp");
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int Injected() {
    errno = EIO;
    return -1;
}

// An empty name sums every count. Any other name is lowered to match the keys and gives 0 if it
// was never seen.
long long Sum(const std::map<std::string, long long>& counts, const std::string& name) {
    if (!name.empty()) {
        auto found = counts.find(Lowered(name));
        return found == counts.end() ? 0 : found->second;
    }
    long long sum = 0;
    for (const auto& [_, count] : counts) sum += count;
    return sum;
}

}  // namespace

const std::string InjectedReason = std::strerror(EIO);

void SetFileFaults(const FileFaults& faults) {
    Faults = faults;
    OpensByName.clear();
    ListingsByName.clear();
    Descriptors.clear();
}

long long ReadingOpens(const std::string& name) { return Sum(OpensByName, name); }
long long Listings(const std::string& folderName) { return Sum(ListingsByName, folderName); }

extern "C" int open(const char* path, int flags, ...) {
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    // The mode is pulled from the variable arguments only with O_CREAT or O_TMPFILE, the only
    // cases in which a caller passes it.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    const std::string bare = BareName(path);
    const bool reading = (flags & O_ACCMODE) == O_RDONLY && !(flags & (O_DIRECTORY | O_NOFOLLOW));
    // Counted before any fault is checked, so an open that failOpen fails still counts.
    if (reading) ++OpensByName[bare];
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT);
    // Failing before the real call means no file is created for a failed create.
    if ((reading && Names(Faults.failOpen, bare)) || (writing && Names(Faults.failCreate, bare, true)))
        return Injected();
    int descriptor = next(path, flags, mode);
    if (descriptor < 0) return descriptor;
    Tracked tracked{
        .readFaults = Faults.failReadAfterBytes >= 0 && Names(Faults.failReadName, bare),
        .writeFaults = Faults.failWriteAfterBytes >= 0 && Names(Faults.failWriteName, bare, true)};
    // Only descriptors with an armed fault are stored, and a real open that fails is never stored.
    if (tracked.readFaults || tracked.writeFaults) Descriptors[descriptor] = tracked;
    return descriptor;
}

extern "C" int close(int descriptor) {
    static const auto next = Next<int (*)(int)>("close");
    // Erased before closing, so a later open that reuses the number starts with fresh counts.
    Descriptors.erase(descriptor);
    return next(descriptor);
}

// A read or write that would pass the fault's count stops short of it; the next one fails.
extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    auto tracked = Descriptors.find(descriptor);
    if (tracked == Descriptors.end() || !tracked->second.readFaults) return next(descriptor, buffer, count);
    // With failReadAfterBytes 10 and 6 bytes read, a 100-byte request asks for 4. The next read
    // finds 0 allowed and fails.
    const long long allowed = Faults.failReadAfterBytes - tracked->second.read;
    if (allowed <= 0) return Injected();
    ssize_t got = next(descriptor, buffer, std::min<size_t>(count, static_cast<size_t>(allowed)));
    // Only positive results add to the count, so end of file and real errors leave it unchanged.
    if (got > 0) tracked->second.read += got;
    return got;
}

extern "C" ssize_t write(int descriptor, const void* data, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    auto tracked = Descriptors.find(descriptor);
    if (tracked == Descriptors.end() || !tracked->second.writeFaults) return next(descriptor, data, count);
    const long long allowed = Faults.failWriteAfterBytes - tracked->second.written;
    if (allowed <= 0) return Injected();
    ssize_t put = next(descriptor, data, std::min<size_t>(count, static_cast<size_t>(allowed)));
    // A partial write counts only the bytes the system reports as written.
    if (put > 0) tracked->second.written += put;
    return put;
}

extern "C" int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    // Any rename fails here, whatever the names.
    return Faults.failReplace ? Injected() : next(from, to);
}

extern "C" DIR* opendir(const char* path) {
    static const auto next = Next<DIR* (*)(const char*)>("opendir");
    const std::string bare = BareName(path);
    // Counted before the fault check, so a failed listing also counts.
    ++ListingsByName[bare];
    if (Names(Faults.failList, bare)) {
        errno = EIO;
        return nullptr;
    }
    return next(path);
}
