// Files and folders on the host's file system. Program paths use "\" and are turned into host
// paths here, read as Windows reads them: "." and ".." by their text, not on the disk, and a path
// component with no exact match takes the entry whose name is the same without regard to ASCII
// letter case.
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <dirent.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

struct OpenFile {
    int descriptor = -1;
    std::string hostPath;
    FileFailure failure;    // the first read, write or flush that failed
    std::string temporary;  // host path of "<name>.tmp" for a file shown only whole; "" for others
};

// A file taken for a rewrite, held open and locked while the claim lasts.
struct ClaimedFile {
    int descriptor = -1;
    std::string target;  // host path of the file itself, links followed
    struct stat status {};
};

// The names in a folder by their lowered form, as listed after the folder's last change.
struct FolderNames {
    fs::file_time_type changed;
    std::unordered_map<std::string, std::string> byLowered;  // the first in the Windows order wins
};

std::map<Handle, OpenFile> Files;
std::map<Handle, ClaimedFile> Claims;
Handle LastFileHandle = 0;
std::unordered_map<std::string, FolderNames> CaseListings;    // host folder -> its names
std::unordered_map<std::string, std::string> MatchedFolders;  // textual host folder -> the one it matched
const char* const NotPlainFile = "not a plain file";
const char* const ReadOnlyFile = "read-only";
const char* const ClaimedElsewhere = "being rewritten by another run";
const char* const WrittenElsewhere = "being written by another run";

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = LowerAscii(c);
    return lowered;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// As NTFS orders names: by their upper case, so "_" and "[" come after the letters.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(UpperAscii(a[i]));
        unsigned char y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool IsAbsoluteProgramPath(const std::string& path) {
    return (!path.empty() && path[0] == '\\') || (path.size() >= 2 && path[1] == ':');
}

// Program path of the current folder, no trailing "\": the process's own until the program makes
// another current, which it does by name only, never by changing the process's.
std::string& Current() {
    static std::string current = ProgramPathOf(".");
    return current;
}

std::string FullProgramPath(const std::string& path) {
    if (IsAbsoluteProgramPath(path)) return path;
    return Current() + "\\" + path;
}

std::string SystemReason(int error = errno) { return std::generic_category().message(error); }

// Hands the failure of an operation on the host path to the caller that wants it; false, as a failure
// gives.
bool Failed(FileFailure* failure, const char* operation, const std::string& host, const std::string& reason) {
    if (failure) *failure = {operation, host, reason};
    return false;
}

FileClaim Refused(FileFailure* failure, const std::string& host, const std::string& reason,
                  FileClaim result) {
    Failed(failure, "open", host, reason);
    return result;
}

bool Exists(const std::string& hostPath) {
    std::error_code error;
    return fs::exists(fs::path(hostPath), error);
}

bool IsFolder(const std::string& hostPath) {
    std::error_code error;
    return fs::is_directory(fs::path(hostPath), error);
}

// Why the host path is no folder: missing, or something else.
std::string NoFolderReason(const std::string& hostPath) {
    std::error_code error;
    fs::file_status status = fs::status(fs::path(hostPath), error);
    return fs::exists(status) ? SystemReason(ENOTDIR) : error ? error.message() : SystemReason(ENOENT);
}

std::size_t RootLength(const std::string& host) {
    if (host.rfind("//", 0) == 0) return 2;
    if (host.rfind('/', 0) == 0) return 1;
    return host.size() >= 3 && host[1] == ':' && host[2] == '/' ? 3 : 0;
}

// The host path of a program path with "." and ".." taken by their text, as Windows takes them, so
// that no part of it needs the disk; linear in its parts.
std::string TextualHostPath(const std::string& programPath) {
    // One copy of the path, as every open and listing comes through here.
    std::string host;
    if (!IsAbsoluteProgramPath(programPath)) {
        host.reserve(Current().size() + 1 + programPath.size());
        host.append(Current()).append(1, '\\');
    }
    host += programPath;
    std::replace(host.begin(), host.end(), '\\', '/');
    const std::size_t rootLength = RootLength(host);
    // Most paths have no part to take out: they are their own textual path.
    std::string_view rest = std::string_view(host).substr(rootLength);
    if (!rest.empty() && rest.front() != '.' && rest.back() != '/' && rest.back() != '.' &&
        rest.find("//") == std::string_view::npos && rest.find("/.") == std::string_view::npos)
        return host;
    std::vector<std::string_view> parts;
    for (std::size_t start = rootLength; start < host.size();) {
        std::size_t end = std::min(host.find('/', start), host.size());
        std::string_view part(host.data() + start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part != "..")
            parts.push_back(part);
        else if (!parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (rootLength == 0)
            parts.push_back(part);  // above a relative path's start; a root stays
    }
    std::string path = host.substr(0, rootLength);
    for (std::string_view part : parts) {
        if (!path.empty() && path.back() != '/') path += '/';
        path += part;
    }
    return path;
}

// The system's own listing: names and kinds come as they are, with no path made for each entry.
bool ReadFolder(const std::string& host, std::vector<FolderEntry>& found) {
    DIR* listing = opendir(host.c_str());
    if (!listing) return false;
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        bool isLink = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            isLink = lstat((host + "/" + name).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        }
        if (isLink || entry->d_type == DT_UNKNOWN) isFolder = IsFolder(host + "/" + name);
        found.push_back({std::move(name), isFolder, isLink});
        errno = 0;
    }
    int error = errno;
    closedir(listing);
    errno = error;
    return error == 0;
}

// The name in the host folder that is the part without regard to ASCII letter case, "" when none.
// A folder is listed for this once, and again only after it changed.
std::string CaseMatch(const std::string& folder, std::string_view part) {
    std::error_code error;
    fs::file_time_type changed = fs::last_write_time(folder, error);
    if (error) return "";
    auto [it, added] = CaseListings.try_emplace(folder);
    FolderNames& names = it->second;
    if (added || names.changed != changed) {
        names.changed = changed;
        names.byLowered.clear();
        std::vector<FolderEntry> entries;
        const int error = errno;  // a listing sets it, and the caller tells the failure it matches for
        ReadFolder(folder, entries);
        errno = error;
        for (FolderEntry& entry : entries) {
            auto [known, fresh] = names.byLowered.try_emplace(Lowered(entry.name), entry.name);
            if (!fresh && LessIgnoringCase(entry.name, known->second)) known->second = std::move(entry.name);
        }
    }
    auto found = names.byLowered.find(Lowered(part));
    return found == names.byLowered.end() ? "" : found->second;
}

// What the program's own writes may change: the listings kept for letter case.
void ForgetListings() {
    CaseListings.clear();
    MatchedFolders.clear();
}

// The name in the host folder in the letters it has there: the part itself when that is there.
std::string NameInFolder(const std::string& folder, std::string_view part) {
    std::string path = folder + "/";
    path += part;
    if (Exists(path)) return path;
    std::string match = CaseMatch(folder, part);
    return match.empty() ? path : folder + "/" + match;
}

// A textual host path with each missing part replaced by the entry that matches it in another letter
// case. Part by part up to the first part that nothing matches, as nothing is below a missing folder;
// a folder matched once is taken again while it is there, and the walk starts below the nearest one.
std::string MatchLetterCase(const std::string& path) {
    const std::size_t rootLength = RootLength(path);
    const std::size_t slash = path.rfind('/');
    const std::string parent = slash > rootLength && slash != std::string::npos ? path.substr(0, slash) : "";
    auto known = MatchedFolders.find(parent);
    if (known != MatchedFolders.end() && IsFolder(known->second))
        return NameInFolder(known->second, std::string_view(path).substr(slash + 1));
    std::string matched = path.substr(0, rootLength);
    std::size_t start = rootLength;
    for (std::size_t end = parent.empty() ? 0 : parent.rfind('/');
         end != std::string::npos && end > rootLength; end = path.rfind('/', end - 1)) {
        auto above = MatchedFolders.find(path.substr(0, end));
        if (above == MatchedFolders.end()) continue;
        if (IsFolder(above->second)) {
            matched = above->second;
            start = end + 1;
        }
        break;
    }
    // Where each folder part ends, in path and in matched.
    std::vector<std::pair<std::size_t, std::size_t>> folders;
    while (start < path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view part(path.data() + start, end - start);
        start = end + 1;
        std::string folder = matched.empty() ? "." : matched;
        std::size_t folderEnd = matched.size();
        if (!matched.empty() && matched.back() != '/') matched += '/';
        matched += part;
        if (!Exists(matched)) {
            std::string match = CaseMatch(folder, part);
            if (match.empty()) return matched + path.substr(std::min(end, path.size()));
            matched.resize(folderEnd);
            if (!matched.empty() && matched.back() != '/') matched += '/';
            matched += match;
        }
        if (end < path.size()) folders.emplace_back(end, matched.size());
    }
    for (auto [pathEnd, matchedEnd] : folders)
        if (pathEnd == parent.size() || path.compare(0, pathEnd, matched, 0, matchedEnd) != 0)
            MatchedFolders[path.substr(0, pathEnd)] = matched.substr(0, matchedEnd);
    return matched;
}

// The host path of a program path, found on the disk in any letter case where it can be.
std::string ResolveHost(const std::string& programPath) {
    std::string path = TextualHostPath(programPath);
    return Exists(path) ? path : MatchLetterCase(path);
}

// Opens the host file of a program path. The path as written is tried first; only when it is not
// there is it looked for in other letter cases.
int OpenHost(const std::string& programPath, int flags, std::string& host) {
    host = TextualHostPath(programPath);
    int descriptor = open(host.c_str(), flags, 0666);
    if (descriptor >= 0 || errno != ENOENT) return descriptor;
    // In a folder matched before, the name as written is what a match finds whenever it opens; only
    // when it does not are the folder and the name checked the long way.
    const std::size_t slash = host.rfind('/');
    auto known =
        slash == std::string::npos ? MatchedFolders.end() : MatchedFolders.find(host.substr(0, slash));
    if (known != MatchedFolders.end()) {
        std::string inKnown = known->second;
        inKnown.append(host, slash);
        descriptor = open(inKnown.c_str(), flags, 0666);
        if (descriptor >= 0) {
            host = std::move(inKnown);
            return descriptor;
        }
    }
    std::string matched = MatchLetterCase(host);
    if (matched == host) return descriptor;
    host = matched;
    return open(host.c_str(), flags, 0666);
}

OpenFile* FindFile(Handle handle) {
    auto it = Files.find(handle);
    return it == Files.end() ? nullptr : &it->second;
}

ClaimedFile* FindClaim(Handle handle) {
    auto it = Claims.find(handle);
    return it == Claims.end() ? nullptr : &it->second;
}

// Opened without waiting, so a pipe cannot hang the program, and never through a link for writing.
const int ReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
const int WriteFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

int FlushDescriptor(int descriptor) { return fsync(descriptor); }

// The owner first, since a change of owner may clear mode bits.
int CreateExclusively(const std::string& host, const ClaimedFile& claimed) {
    int descriptor = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return descriptor;
    if (fchown(descriptor, claimed.status.st_uid, claimed.status.st_gid) != 0 &&
        fchown(descriptor, static_cast<uid_t>(-1), claimed.status.st_gid) != 0) {
        // Neither owner nor group is the runner's to give: the file stays the runner's own.
    }
    if (fchmod(descriptor, claimed.status.st_mode & 07777) == 0) return descriptor;
    int error = errno;
    close(descriptor);
    unlink(host.c_str());
    errno = error;
    return -1;
}

// A run that replaced the file between the open and the lock leaves this one holding the old file,
// which is no longer the catalogue: that run won.
FileClaim TakeClaim(const std::string& host, ClaimedFile& claimed, FileFailure* failure) {
    claimed.descriptor = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (claimed.descriptor < 0) return Refused(failure, host, SystemReason(), FileClaim::NotOpened);
    struct stat now {};
    if (fstat(claimed.descriptor, &claimed.status) != 0 || !S_ISREG(claimed.status.st_mode))
        return Refused(failure, host, NotPlainFile, FileClaim::NotOpened);
    if ((claimed.status.st_mode & 0222) == 0)
        return Refused(failure, host, ReadOnlyFile, FileClaim::ReadOnly);
    if (flock(claimed.descriptor, LOCK_EX | LOCK_NB) != 0 || stat(host.c_str(), &now) != 0 ||
        now.st_ino != claimed.status.st_ino || now.st_dev != claimed.status.st_dev)
        return Refused(failure, host, ClaimedElsewhere, FileClaim::Busy);
    std::error_code error;
    claimed.target = fs::canonical(fs::path(host), error).string();
    if (error) claimed.target = host;
    return FileClaim::Taken;
}

void DropClaim(ClaimedFile& claimed) {
    if (claimed.descriptor >= 0) close(claimed.descriptor);
    claimed.descriptor = -1;
}

// The claim holds on past the move, so no run takes the old file in the meantime.
bool MoveIntoPlace(const std::string& source, ClaimedFile& claimed, FileFailure* failure) {
    return std::rename(source.c_str(), claimed.target.c_str()) == 0 ||
           Failed(failure, "replace", claimed.target, SystemReason());
}

// Why what the descriptor opened is no plain file, "" when it is one.
std::string NotPlainReason(int descriptor, struct stat& status) {
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return "";
    return S_ISDIR(status.st_mode) ? SystemReason(EISDIR) : NotPlainFile;
}

// Holds a descriptor that must be a plain file.
Handle Remember(int descriptor, const char* operation, std::string host, FileFailure* failure) {
    struct stat status {};
    std::string refusal = NotPlainReason(descriptor, status);
    if (!refusal.empty()) {
        Failed(failure, operation, host, refusal);
        close(descriptor);
        return 0;
    }
    OpenFile file;
    file.descriptor = descriptor;
    file.hostPath = std::move(host);
    Files.emplace_hint(Files.end(), ++LastFileHandle, std::move(file));
    return LastFileHandle;
}

// Keeps the first failure of an open file, for FailureOf; false, as a failure gives.
bool FailedOn(OpenFile& file, const char* operation, int error = errno) {
    if (!file.failure) file.failure = {operation, file.hostPath, SystemReason(error)};
    return false;
}

// Windows patterns: "*" any run, "?" one character, letters without regard to case; "*.*" is all.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

std::string SystemPathOf(const std::string& programPath) {
    std::string host = programPath;
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

std::string ProgramPathOf(const std::string& hostPath) {
    std::error_code error;
    std::string path = fs::absolute(fs::path(hostPath), error).lexically_normal().string();
    std::replace(path.begin(), path.end(), '/', '\\');
    while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':')) path.pop_back();
    return path;
}

bool MakeFolderCurrent(const std::string& folder, FileFailure* failure) {
    if (folder.empty()) return false;
    std::string full = FullProgramPath(folder);
    std::string host = ResolveHost(full);
    if (!IsFolder(host)) return Failed(failure, "enter", host, NoFolderReason(host));
    while (full.size() > 1 && full.back() == '\\') full.pop_back();
    Current() = full;
    return true;
}

std::string CurrentFolder() { return Current(); }

Handle OpenForReading(const std::string& name, FileFailure* failure) {
    std::string host;
    int descriptor = OpenHost(name, ReadFlags, host);
    if (descriptor < 0) return Failed(failure, "open", host, SystemReason());
    return Remember(descriptor, "open", std::move(host), failure);
}

std::size_t ReadBytes(Handle handle, char* buffer, std::size_t size) {
    OpenFile* file = FindFile(handle);
    if (!file || file->failure) return 0;
    std::size_t done = 0;
    while (done < size) {
        auto got = read(file->descriptor, buffer + done,
                        static_cast<unsigned>(std::min<std::size_t>(size - done, 1 << 30)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailedOn(*file, "read");
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

FileFailure FailureOf(Handle handle) {
    OpenFile* file = FindFile(handle);
    return file ? file->failure : FileFailure();
}

bool WriteBytes(Handle handle, const char* data, std::size_t size) {
    OpenFile* file = FindFile(handle);
    if (!file) return false;
    std::size_t done = 0;
    while (done < size) {
        auto put = write(file->descriptor, data + done,
                         static_cast<unsigned>(std::min<std::size_t>(size - done, 1 << 30)));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return FailedOn(*file, "write");
        if (put == 0) return FailedOn(*file, "write", EIO);
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool FlushToDisk(Handle handle) {
    OpenFile* file = FindFile(handle);
    if (!file) return false;
    return FlushDescriptor(file->descriptor) == 0 || FailedOn(*file, "write");
}

// A whole file not put in place goes; its name is this run's while the lock holds.
bool CloseFile(Handle handle) {
    auto it = Files.find(handle);
    if (it == Files.end()) return false;
    if (!it->second.temporary.empty()) {
        ForgetListings();
        unlink(it->second.temporary.c_str());
    }
    bool closed = close(it->second.descriptor) == 0;
    Files.erase(it);
    return closed;
}

// Made without a name where the system can, else named and unlinked at once.
Handle CreateScratchFile(FileFailure* failure) {
    const char* set = std::getenv("TMPDIR");
    const std::string folder = set && *set ? set : "/tmp";
    int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        std::string name = folder + "/verrant-XXXXXX";
        descriptor = mkstemp(name.data());
        if (descriptor >= 0) unlink(name.c_str());
    }
    if (descriptor < 0) return Failed(failure, "create", folder, SystemReason());
    return Remember(descriptor, "create", folder, failure);
}

bool ReadFromStart(Handle handle) {
    OpenFile* file = FindFile(handle);
    return file && lseek(file->descriptor, 0, SEEK_SET) == 0;
}

bool RemoveFile(const std::string& name) {
    std::string host = ResolveHost(name);
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(fs::path(host), error))) return false;
    ForgetListings();
    return fs::remove(fs::path(host), error);
}

namespace {

bool IsFileAt(const std::string& host, const struct stat& status) {
    struct stat now {};
    return lstat(host.c_str(), &now) == 0 && now.st_dev == status.st_dev && now.st_ino == status.st_ino;
}

// Makes the removal of a name last at once: a power cut before the new file is in place then cannot
// bring the older one back. A folder that cannot be flushed costs only that.
void FlushFolderOf(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    FlushDescriptor(descriptor);
    close(descriptor);
}

// What is at a whole file's name goes when it is a plain file of one name that could be written;
// anything else stays and refuses the file, for the reason writing it would fail.
bool ClearWholeName(const std::string& host, FileFailure* failure) {
    int descriptor = open(host.c_str(), WriteFlags);
    if (descriptor < 0)
        return errno == ENOENT || Failed(failure, "create", host, errno == ELOOP ? "a link" : SystemReason());
    struct stat status {};
    std::string refusal = NotPlainReason(descriptor, status);
    // A second name of a file is as much a planted link as a symbolic one.
    if (refusal.empty() && status.st_nlink > 1) refusal = "a link";
    close(descriptor);
    if (!refusal.empty()) return Failed(failure, "create", host, refusal);
    if (unlink(host.c_str()) != 0) return Failed(failure, "create", host, SystemReason());
    FlushFolderOf(host);
    return true;
}

// A "<name>.tmp" nobody holds the lock of is a dead run's leftover, as the system drops the locks of
// a process that ends: its name goes. Anything else there stays and refuses the file.
bool ClearLeftover(const std::string& temporary, FileFailure* failure) {
    int descriptor = open(temporary.c_str(), ReadFlags | O_NOFOLLOW);
    if (descriptor < 0)
        return errno == ENOENT ||
               Failed(failure, "create", temporary, errno == ELOOP ? "a link" : SystemReason());
    struct stat status {};
    std::string refusal = NotPlainReason(descriptor, status);
    if (refusal.empty() && (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || !IsFileAt(temporary, status)))
        refusal = WrittenElsewhere;
    bool cleared = refusal.empty() ? unlink(temporary.c_str()) == 0 ||
                                         Failed(failure, "create", temporary, SystemReason())
                                   : Failed(failure, "create", temporary, refusal);
    close(descriptor);
    return cleared;
}

// Created exclusively and locked for as long as it is written. A run that took it for a leftover
// before the lock has removed it, and the name is that run's now.
int CreateLocked(const std::string& temporary, const std::string& host, FileFailure* failure) {
    int descriptor = open(temporary.c_str(), WriteFlags | O_CREAT | O_EXCL, 0666);
    if (descriptor < 0) {
        int error = errno;
        Failed(failure, "create", error == EEXIST ? temporary : host, SystemReason(error));
        return -1;
    }
    struct stat status {};
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &status) == 0 &&
        IsFileAt(temporary, status))
        return descriptor;
    close(descriptor);
    Failed(failure, "create", temporary, WrittenElsewhere);
    return -1;
}

}  // namespace

// The reasons of a failure name the file the user asked for, except where what is at "<name>.tmp"
// is in the way.
Handle CreateWhole(const std::string& name, FileFailure* failure) {
    std::string host = ResolveHost(name);
    std::string temporary = ResolveHost(name + ".tmp");
    ForgetListings();
    if (!ClearWholeName(host, failure) || !ClearLeftover(temporary, failure)) return 0;
    int descriptor = CreateLocked(temporary, host, failure);
    if (descriptor < 0) return 0;
    Handle file = Remember(descriptor, "create", host, failure);
    if (file != 0) Files[file].temporary = temporary;
    return file;
}

// The lock holds through the move, so that no run takes the finished file for a leftover.
bool PutInPlace(Handle handle, FileFailure* failure) {
    OpenFile* file = FindFile(handle);
    if (!file || file->temporary.empty()) return false;
    bool placed =
        FlushDescriptor(file->descriptor) == 0 || Failed(failure, "write", file->hostPath, SystemReason());
    ForgetListings();
    if (placed && std::rename(file->temporary.c_str(), file->hostPath.c_str()) != 0)
        placed = Failed(failure, "replace", file->hostPath, SystemReason());
    if (!placed) {
        CloseFile(handle);
        return false;
    }
    // What a close could still report is no loss: the bytes are on the disk.
    close(file->descriptor);
    Files.erase(handle);
    return true;
}

FileClaim ClaimForRewrite(const std::string& name, Handle& claim, FileFailure* failure) {
    claim = 0;
    std::string host = ResolveHost(name);
    ClaimedFile claimed;
    FileClaim result = TakeClaim(host, claimed, failure);
    if (result != FileClaim::Taken) {
        DropClaim(claimed);
        return result;
    }
    Claims[++LastFileHandle] = claimed;
    claim = LastFileHandle;
    return result;
}

Handle CreateReplacement(Handle claim, const std::string& name, FileFailure* failure) {
    std::string host = ResolveHost(name);
    const ClaimedFile* claimed = FindClaim(claim);
    if (!claimed) return Failed(failure, "create", host, "no claim");
    ForgetListings();
    int descriptor = CreateExclusively(host, *claimed);
    if (descriptor < 0) return Failed(failure, "create", host, SystemReason());
    return Remember(descriptor, "create", host, failure);
}

bool ReplaceClaimedFile(Handle claim, Handle replacement, FileFailure* failure) {
    ClaimedFile* claimed = FindClaim(claim);
    OpenFile* file = FindFile(replacement);
    if (!claimed || !file) return false;
    std::string source = file->hostPath;
    bool written = FlushDescriptor(file->descriptor) == 0 || Failed(failure, "write", source, SystemReason());
    if (!CloseFile(replacement) || !written) return false;
    // As on Windows, where a file still open for reading is not replaced.
    for (const auto& [handle, open] : Files) {
        struct stat status {};
        if (fstat(open.descriptor, &status) == 0 && status.st_dev == claimed->status.st_dev &&
            status.st_ino == claimed->status.st_ino)
            return Failed(failure, "replace", claimed->target, "still open for reading");
    }
    ForgetListings();
    return MoveIntoPlace(source, *claimed, failure);
}

void ReleaseClaim(Handle claim) {
    ClaimedFile* claimed = FindClaim(claim);
    if (!claimed) return;
    DropClaim(*claimed);
    Claims.erase(claim);
}

// The folder as written is listed first; only when it is not there is it looked for in other letter
// cases.
bool ListFolder(const std::string& pattern, std::vector<FolderEntry>& entries, FileFailure* failure) {
    entries.clear();
    std::size_t slash = pattern.rfind('\\');
    std::string folder = slash == std::string::npos ? Current()
                         : slash == 0               ? std::string(1, '\\')
                                                    : pattern.substr(0, slash);
    std::string filter = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::string host = TextualHostPath(folder);
    if (MatchesPattern(".", filter)) entries.push_back({".", true});
    if (MatchesPattern("..", filter)) entries.push_back({"..", true});
    const auto dots = static_cast<std::ptrdiff_t>(entries.size());
    bool listed = ReadFolder(host, entries);
    if (!listed && errno == ENOENT) listed = ReadFolder(host = MatchLetterCase(host), entries);
    if (!listed) {
        const std::string reason = IsFolder(host) ? SystemReason() : NoFolderReason(host);
        entries.clear();
        return Failed(failure, "list", host, reason);
    }
    entries.erase(
        std::remove_if(entries.begin() + dots, entries.end(),
                       [&filter](const FolderEntry& entry) { return !MatchesPattern(entry.name, filter); }),
        entries.end());
    std::sort(entries.begin() + dots, entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return LessIgnoringCase(a.name, b.name); });
    return true;
}

bool FileIdentityOf(const std::string& name, FileIdentity& identity) {
    struct stat status {};
    if (stat(ResolveHost(FullProgramPath(name)).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return true;
}

bool FolderIdentity(const std::string& folder, FileIdentity& identity, FileFailure* failure) {
    std::string host = ResolveHost(FullProgramPath(folder));
    struct stat status {};
    if (stat(host.c_str(), &status) != 0) return Failed(failure, "list", host, SystemReason());
    if (!S_ISDIR(status.st_mode)) return Failed(failure, "list", host, SystemReason(ENOTDIR));
    identity.volume = static_cast<std::uint64_t>(status.st_dev);
    identity.index = static_cast<std::uint64_t>(status.st_ino);
    return true;
}
