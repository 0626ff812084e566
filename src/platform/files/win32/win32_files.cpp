// The current folder and files on the Win32 "A" functions, for both Windows programs. Wide calls only
// where no "A" form exists (a rename through a handle) or a path may pass 260 characters (a link's
// target).
#include "platform/platform.h"

#include <windows.h>

#include <aclapi.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace {

HANDLE ToFile(Handle file) { return reinterpret_cast<HANDLE>(file); }

Handle FromFile(HANDLE file) { return file == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<Handle>(file); }

// Neither Windows program shows a critical-error box: a drive that is not ready just fails. Set as the
// program starts, since every file operation of both comes through here.
const UINT OldErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

std::string FullPath(const std::string& name);

// Paths the user gave are taken from the folder the program started in, whatever folder is current later.
const std::string StartFolder = FullPath(".");

struct FileOpened {
    std::string path;  // full path, for the failure's reason
    bool reading = false;
    FileFailure failure;     // the first read, write or flush that failed
    std::wstring wholeName;  // CreateWhole: the name it moves to; "" for any other file
};

// A file taken for a rewrite: held open with a lock on one byte far past the end of any catalogue,
// since a Windows lock keeps readers out of the bytes it covers.
struct ClaimedFile {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring target;     // the file itself, links followed, as "\\?\C:\..."
    std::string targetPath;  // the same as messages show it
    BY_HANDLE_FILE_INFORMATION information = {};
};
const DWORD ClaimLockOffset = 0x7FFFFFFE;

std::map<Handle, FileOpened> Files;
std::map<Handle, ClaimedFile> Claims;

// Reasons the system has no words for, as the Linux side words them.
const char* const NotPlainFile = "not a plain file";
const char* const AFolder = "a folder";
const char* const ALink = "a link";
const char* const ReadOnlyFile = "read-only";
const char* const ClaimedElsewhere = "being rewritten by another run";
const char* const UnknownTarget = "a link whose target cannot be told";

std::string FullPath(const std::string& name) {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetFullPathNameA(name.c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
        // The "A" functions take no more than MAX_PATH: a longer name stays as given, in the system's form.
        if (length == 0) return SystemPathOf(name);
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.assign(length, '\0');
    }
}

std::wstring Wide(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Ansi(const std::wstring& wide) {
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                     nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                        nullptr);
    return text;
}

// A path as messages show it: in the program's code page, without the "\\?\" of a long path.
std::string Narrow(std::wstring wide) {
    if (wide.rfind(L"\\\\?\\", 0) == 0 && wide.size() > 6 && wide[5] == L':') wide.erase(0, 4);
    return Ansi(wide);
}

// The system's words for an error, without the line end and full stop a message box would want.
std::string SystemReason(DWORD error) {
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length != 0 ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == '\r' || reason.back() == '\n' || reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

// Hands the failure of an operation on the path to the caller that wants it; false, as a failure gives.
bool Failed(FileFailure* failure, const char* operation, const std::string& path, const std::string& reason) {
    if (failure) *failure = {operation, path, reason};
    return false;
}

// The same with the system's reason for the error of the call that just failed.
bool FailedWithError(FileFailure* failure, const char* operation, const std::string& path) {
    DWORD error = GetLastError();
    return Failed(failure, operation, path, SystemReason(error));
}

FileClaim Refused(FileFailure* failure, const std::string& path, const std::string& reason,
                  FileClaim result) {
    Failed(failure, "open", path, reason);
    return result;
}

// Keeps the first failure of an open file, for FailureOf; false, as a failure gives.
bool FailedOn(FileOpened& file, const char* operation, DWORD error) {
    if (!file.failure) file.failure = {operation, file.path, SystemReason(error)};
    return false;
}

// Why a name cannot be opened: a folder says so, anything else in the system's words.
std::string OpenFailureReason(const std::string& name) {
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return AFolder;
    return SystemReason(error);
}

// The path the handle reaches, links followed, as "\\?\C:\..." whatever its length; "" when the system
// cannot tell.
std::wstring FinalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return L"";
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.assign(length, L'\0');  // too small: length is the size needed, NUL included
    }
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// The final path of the folder a name stands in, in FinalPath's form and ending in "\"; "" when the
// system cannot tell.
std::wstring FinalFolderPath(const std::string& folder) {
    HANDLE handle = CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return L"";
    std::wstring path = FinalPath(handle);
    CloseHandle(handle);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path;
}

// Whether the handle reached another file than the one at the name: Wine shows a Unix symbolic link to a
// file as the file itself, with no reparse point, and only the path it reaches gives it away, even to a
// file of the same name elsewhere. The folder is resolved the same way, so a folder reached through a
// link (as Wine's desktop is) leaves its files plain. Every system tells a path shorter than MAX_PATH
// (Wine none of 268 characters or more), so a file whose path is untold, where the name's own would be
// told, is elsewhere. Where the folder's path is untold, only the name is compared, if the file's is told.
bool ReachedOtherName(HANDLE file, const std::string& name) {
    // Cut where the wide form has its last "\": a byte of that value may end a double-byte character.
    const std::wstring asked = Wide(FullPath(name));
    const std::size_t cut = asked.find_last_of(L'\\') + 1;
    const std::wstring leaf = asked.substr(cut), folder = FinalFolderPath(Ansi(asked.substr(0, cut)));
    std::wstring reached = FinalPath(file);
    if (reached.empty()) return !folder.empty() && folder.size() + leaf.size() < MAX_PATH;
    if (!folder.empty()) return !SameName(reached, folder + leaf);
    reached.erase(0, reached.find_last_of(L'\\') + 1);
    return !SameName(reached, leaf);
}

// Why what the handle opened at the name, without following a reparse point, is no plain file of its
// own there; "" when it is one. A second name of a file (a hard link) is as much a planted link as a
// reparse point, where the file is to be written.
std::string NotPlainReason(HANDLE file, const std::string& name, bool hardLinksCount) {
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information))
        return NotPlainFile;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return AFolder;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        (hardLinksCount && information.nNumberOfLinks > 1) || ReachedOtherName(file, name))
        return ALink;
    return "";
}

// The file a handle reached, links followed. Where the system cannot tell paths at all, the name serves
// as long as it is no link; a path it cannot give (Wine gives none of 260 characters or more) is a link's
// target elsewhere, and "" comes back.
std::wstring TargetOf(HANDLE file, const std::string& name) {
    std::wstring target = FinalPath(file);
    DWORD error = GetLastError(), attributes = GetFileAttributesA(name.c_str());
    bool untold =
        error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_PARAMETER;
    if (target.empty() && untold && attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        target = Wide(FullPath(name));
    return target;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// Whether the name still names the file, not one that a finished rewrite put there meanwhile.
bool NameStillNames(const std::string& name, const BY_HANDLE_FILE_INFORMATION& known) {
    HANDLE again = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (again == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    bool same = GetFileInformationByHandle(again, &information) && SameFile(information, known);
    CloseHandle(again);
    return same;
}

// Whether one of our own files open for reading is this file: Windows replaces no open file.
bool OpenForReadingHere(const BY_HANDLE_FILE_INFORMATION& file) {
    for (const auto& [handle, open] : Files) {
        BY_HANDLE_FILE_INFORMATION information;
        if (open.reading && GetFileInformationByHandle(ToFile(handle), &information) &&
            SameFile(information, file))
            return true;
    }
    return false;
}

// Moves an open file, through its handle (opened with DELETE access), to the path in one step, over a
// file there. Its handle stays open throughout, so no other run can take or remove it meanwhile. A
// moment's retry lets a scanner or another run's look at the target pass.
bool MoveOpenFile(HANDLE file, const std::wstring& target) {
    std::vector<char> buffer(offsetof(FILE_RENAME_INFO, FileName) + (target.size() + 1) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    target.copy(rename->FileName, target.size());
    for (int attempt = 0;; ++attempt) {
        if (SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
            return true;
        DWORD error = GetLastError();
        if (attempt == 20 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) return false;
        Sleep(50);
    }
}

// Marks an open file (opened with DELETE access) to go when its last handle closes.
bool DeleteOpenFile(HANDLE file) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// Wine keeps access lists as Unix modes and writes one back wider than it read it (0640 comes back 0775).
bool UnderWine() {
    HMODULE system = GetModuleHandleA("ntdll.dll");
    return system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
}

// The old file's access list, and its owner and group where the runner may give them. A volume without
// access lists (FAT) has none to give, and Wine none it could give back as it was: the new file then has
// what its folder gives.
void CopySecurity(HANDLE from, HANDLE to) {
    if (UnderWine()) return;
    PSID owner = nullptr, group = nullptr;
    PACL accessList = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (GetSecurityInfo(from, SE_FILE_OBJECT, parts, &owner, &group, &accessList, nullptr, &descriptor) !=
        ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION inheritance = (control & SE_DACL_PROTECTED)
                                                 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                 : UNPROTECTED_DACL_SECURITY_INFORMATION;
    const SECURITY_INFORMATION tries[] = {parts, parts & ~OWNER_SECURITY_INFORMATION,
                                          DACL_SECURITY_INFORMATION};
    for (SECURITY_INFORMATION tried : tries)
        if (SetSecurityInfo(to, SE_FILE_OBJECT, tried | inheritance, owner, group, accessList, nullptr) ==
            ERROR_SUCCESS)
            break;
    LocalFree(descriptor);
}

Handle Remember(HANDLE file, const std::string& path, bool reading, const std::wstring& wholeName = L"") {
    Files[FromFile(file)] = {path, reading, {}, wholeName};
    return FromFile(file);
}

FileOpened* FindFile(Handle handle) {
    auto it = Files.find(handle);
    return it == Files.end() ? nullptr : &it->second;
}

// Creates a file where nothing is at the name, for writing and for a move through its handle, shared
// only for reading: no other run can write it, remove it or take it for a leftover while it is open.
HANDLE CreateExclusively(const std::string& name, DWORD attributes, DWORD extraAccess) {
    return CreateFileA(name.c_str(), GENERIC_WRITE | DELETE | extraAccess, FILE_SHARE_READ, nullptr,
                       CREATE_NEW, attributes, nullptr);
}

// ReadFile and WriteFile take 32-bit counts.
DWORD Chunk(std::size_t size) { return size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size); }

}  // namespace

//--- paths and failures

std::string SystemPathOf(const std::string& programPath) {
    std::string path = programPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string ProgramPathOf(const std::string& systemPath) {
    bool relative = systemPath.find_first_of("\\/") != 0 && systemPath.find(':') == std::string::npos;
    std::string path = FullPath(relative ? WithTrailingBackslash(StartFolder) + systemPath : systemPath);
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

//--- current folder and files

bool MakeFolderCurrent(const std::string& folder, FileFailure* failure) {
    if (folder.empty()) return false;
    return SetCurrentDirectoryA(folder.c_str()) ||
           Failed(failure, "enter", FullPath(folder), OpenFailureReason(folder));
}

std::string CurrentFolder() {
    std::string folder(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.assign(length, '\0');
    }
}

// Only a file on a disk: a device name (CON, COM1) or a pipe could keep a read waiting for ever.
Handle OpenForReading(const std::string& name, FileFailure* failure) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failed(failure, "open", FullPath(name), OpenFailureReason(name));
    BY_HANDLE_FILE_INFORMATION information;
    std::string refusal;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information))
        refusal = NotPlainFile;
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        refusal = AFolder;
    if (!refusal.empty()) {
        CloseHandle(file);
        return Failed(failure, "open", FullPath(name), refusal);
    }
    return Remember(file, FullPath(name), true);
}

std::size_t ReadBytes(Handle handle, char* buffer, std::size_t size) {
    FileOpened* file = FindFile(handle);
    if (!file || file->failure) return 0;
    std::size_t total = 0;
    while (total < size) {
        DWORD done = 0;
        if (!ReadFile(ToFile(handle), buffer + total, Chunk(size - total), &done, nullptr)) {
            FailedOn(*file, "read", GetLastError());
            return total;
        }
        if (done == 0) break;
        total += done;
    }
    return total;
}

FileFailure FailureOf(Handle handle) {
    FileOpened* file = FindFile(handle);
    return file ? file->failure : FileFailure();
}

bool WriteBytes(Handle handle, const char* data, std::size_t size) {
    FileOpened* file = FindFile(handle);
    if (!file) return false;
    std::size_t total = 0;
    while (total < size) {
        DWORD done = 0;
        if (!WriteFile(ToFile(handle), data + total, Chunk(size - total), &done, nullptr))
            return FailedOn(*file, "write", GetLastError());
        if (done == 0) return FailedOn(*file, "write", ERROR_WRITE_FAULT);
        total += done;
    }
    return true;
}

bool FlushToDisk(Handle handle) {
    FileOpened* file = FindFile(handle);
    if (!file) return false;
    return FlushFileBuffers(ToFile(handle)) || FailedOn(*file, "write", GetLastError());
}

// A file CreateWhole made goes with its handle.
bool CloseFile(Handle handle) {
    auto it = Files.find(handle);
    if (it == Files.end()) return false;
    if (!it->second.wholeName.empty()) DeleteOpenFile(ToFile(handle));
    bool closed = CloseHandle(ToFile(handle)) != FALSE;
    Files.erase(it);
    return closed;
}

// Through a handle that opened the name itself: what is checked is what goes. A file another run
// still writes (shared without deletion) cannot be opened so, and stays.
bool RemoveFile(const std::string& name) {
    HANDLE file = CreateFileA(name.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool removed = NotPlainReason(file, name, false).empty() && DeleteOpenFile(file);
    CloseHandle(file);
    return removed;
}

// Named among the temporary files, and deleted by the system once its handle closes.
Handle CreateScratchFile(FileFailure* failure) {
    char folder[MAX_PATH + 1], name[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH) return FailedWithError(failure, "create", "%TEMP%");
    if (GetTempFileNameA(folder, "vrt", 0, name) == 0) return FailedWithError(failure, "create", folder);
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        DeleteFileA(name);
        return Failed(failure, "create", name, SystemReason(error));
    }
    return Remember(file, name, false);
}

bool ReadFromStart(Handle handle) {
    LARGE_INTEGER start = {};
    return FindFile(handle) && SetFilePointerEx(ToFile(handle), start, nullptr, FILE_BEGIN);
}

//--- a file that shows under its name only whole

Handle CreateWhole(const std::string& name, FileFailure* failure) {
    const std::string path = FullPath(name), temporary = name + ".tmp";
    HANDLE old = CreateFileA(name.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (old == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        return Failed(failure, "create", path, OpenFailureReason(name));
    std::string refusal = old == INVALID_HANDLE_VALUE ? "" : NotPlainReason(old, name, true);
    if (!refusal.empty()) {
        CloseHandle(old);
        return Failed(failure, "create", path, refusal);
    }
    // A leftover of a dead run is removed; a live run's cannot be, as it shares no deletion.
    HANDLE file = CreateExclusively(temporary, FILE_ATTRIBUTE_NORMAL, 0);
    DWORD error = GetLastError();
    if (file == INVALID_HANDLE_VALUE && error == ERROR_FILE_EXISTS && RemoveFile(temporary)) {
        file = CreateExclusively(temporary, FILE_ATTRIBUTE_NORMAL, 0);
        error = GetLastError();
    }
    if (file == INVALID_HANDLE_VALUE) {
        std::string reason = SystemReason(error);
        if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
        return Failed(failure, "create", FullPath(temporary), reason);
    }
    // No older copy outlives a run that fails from here on.
    if (old != INVALID_HANDLE_VALUE) {
        bool gone = DeleteOpenFile(old);
        error = GetLastError();
        CloseHandle(old);
        if (!gone) {
            DeleteOpenFile(file);
            CloseHandle(file);
            return Failed(failure, "create", path, SystemReason(error));
        }
    }
    return Remember(file, FullPath(temporary), false, Wide(path));
}

bool PutInPlace(Handle handle, FileFailure* failure) {
    FileOpened* file = FindFile(handle);
    if (!file || file->wholeName.empty()) return false;
    bool placed = FlushFileBuffers(ToFile(handle)) || FailedWithError(failure, "write", file->path);
    if (placed && !MoveOpenFile(ToFile(handle), file->wholeName))
        placed = FailedWithError(failure, "replace", Narrow(file->wholeName));
    if (placed) file->wholeName.clear();  // in place: closing keeps it
    return CloseFile(handle) && placed;
}

//--- rewriting a file in place

// Readers, writers and the final replacement may share the file; only a second claim is kept out.
FileClaim ClaimForRewrite(const std::string& name, Handle& claim, FileFailure* failure) {
    claim = 0;
    const std::string path = FullPath(name);
    HANDLE file =
        CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Refused(failure, path, OpenFailureReason(name), FileClaim::NotOpened);
    ClaimedFile claimed;
    claimed.file = file;
    OVERLAPPED lockByte = {};
    lockByte.Offset = ClaimLockOffset;
    FileClaim result = FileClaim::Taken;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &claimed.information) ||
        (claimed.information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        result = Refused(failure, path, NotPlainFile, FileClaim::NotOpened);
    else if (claimed.information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        result = Refused(failure, path, ReadOnlyFile, FileClaim::ReadOnly);
    else if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &lockByte) ||
             !NameStillNames(name, claimed.information))
        result = Refused(failure, path, ClaimedElsewhere, FileClaim::Busy);
    // What is replaced is the file itself: a link at the name stays a link to the new file.
    else if ((claimed.target = TargetOf(file, name)).empty())
        result = Refused(failure, path, UnknownTarget, FileClaim::NotOpened);
    if (result != FileClaim::Taken) {
        CloseHandle(file);
        return result;
    }
    claimed.targetPath = Narrow(claimed.target);
    claim = FromFile(file);
    Claims[claim] = claimed;
    return result;
}

// CREATE_NEW takes no existing file and follows no link. The old file's kept attributes, access list,
// owner and group go to the new one before anything is written.
Handle CreateReplacement(Handle claim, const std::string& name, FileFailure* failure) {
    auto claimed = Claims.find(claim);
    if (claimed == Claims.end()) return Failed(failure, "create", FullPath(name), "no claim");
    DWORD kept = claimed->second.information.dwFileAttributes &
                 (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    DWORD attributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    // Only an administrator may give another owner; anyone may give their own file its access list.
    HANDLE file = CreateExclusively(name, attributes, WRITE_DAC | WRITE_OWNER);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file = CreateExclusively(name, attributes, WRITE_DAC);
    if (file == INVALID_HANDLE_VALUE) return FailedWithError(failure, "create", FullPath(name));
    CopySecurity(claimed->second.file, file);
    return Remember(file, FullPath(name), false);
}

// Windows replaces no open file: the claim ends just before the move. The replacement, still open and
// shared with no deletion, cannot be taken for a dead run's leftover by a run that claims the old file
// in that moment; it closes only once in place.
bool ReplaceClaimedFile(Handle claim, Handle replacement, FileFailure* failure) {
    auto claimed = Claims.find(claim);
    FileOpened* file = FindFile(replacement);
    if (claimed == Claims.end() || !file) return false;
    const ClaimedFile target = claimed->second;
    bool replaced = FlushFileBuffers(ToFile(replacement)) || FailedWithError(failure, "write", file->path);
    if (replaced && OpenForReadingHere(target.information))
        replaced = Failed(failure, "replace", target.targetPath, "still open for reading");
    if (replaced) {
        ReleaseClaim(claim);
        if (!MoveOpenFile(ToFile(replacement), target.target))
            replaced = FailedWithError(failure, "replace", target.targetPath);
    }
    return CloseFile(replacement) && replaced;
}

void ReleaseClaim(Handle claim) {
    auto claimed = Claims.find(claim);
    if (claimed == Claims.end()) return;
    OVERLAPPED lockByte = {};
    lockByte.Offset = ClaimLockOffset;
    UnlockFileEx(claimed->second.file, 0, 1, 0, &lockByte);
    CloseHandle(claimed->second.file);
    Claims.erase(claimed);
}

//--- folders

namespace {

// The identity of what the name reaches, links followed: of a folder, or else of a file; false, the
// system's error kept, when it cannot be opened or told.
bool IdentityByHandle(const std::string& name, bool folder, FileIdentity& identity) {
    HANDLE file = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              folder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information);
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    if (!known) return false;
    identity.volume = information.dwVolumeSerialNumber;
    identity.index =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return folder || !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool FolderIdentity(const std::string& folder, FileIdentity& identity, FileFailure* failure) {
    return IdentityByHandle(folder, true, identity) || FailedWithError(failure, "list", FullPath(folder));
}

bool FileIdentityOf(const std::string& name, FileIdentity& identity) {
    return IdentityByHandle(name, false, identity);
}

bool ListFolder(const std::string& pattern, std::vector<FolderEntry>& entries, FileFailure* failure) {
    entries.clear();
    std::size_t slash = pattern.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    std::string path = FullPath(folder);
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        DWORD attributes = GetFileAttributesA(folder.c_str());
        // A folder there with nothing that matches is listed whole.
        if (error == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return true;
        return Failed(failure, "list", path, SystemReason(error));
    }
    do {
        FolderEntry entry;
        entry.name = found.cFileName;
        entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(entry);
    } while (FindNextFileA(search, &found));
    // Anything but the end of the listing leaves it incomplete.
    DWORD error = GetLastError();
    FindClose(search);
    if (error == ERROR_NO_MORE_FILES) return true;
    entries.clear();
    return Failed(failure, "list", path, SystemReason(error));
}
