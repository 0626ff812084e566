// Environment, shell folders and processes, on the Win32 "A" functions.
#include "platform/gui/win32/win32_internal.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace {

// A desktop whose path does not fit the 260 characters of the "A" functions: its whole path, which no
// file operation can then use, so a report is refused rather than written elsewhere.
std::string LongShellPath(PCIDLIST_ABSOLUTE items) {
    std::vector<wchar_t> wide(32768);
    if (!SHGetPathFromIDListEx(items, wide.data(), static_cast<DWORD>(wide.size()), GPFIDL_DEFAULT))
        return "";
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return "";
    std::string path(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, path.data(), length, nullptr, nullptr);
    path.resize(static_cast<std::size_t>(length) - 1);
    return path;
}

}  // namespace

//--- environment and shell folders

std::string EnvironmentValue(const std::string& name) {
    std::string value(256, '\0');
    for (;;) {
        DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length < value.size()) {
            value.resize(length);  // 0 when unset
            return value;
        }
        value.assign(length, '\0');  // too small: length is the size needed, NUL included
    }
}

std::string SystemWindowsFolder() {
    char folder[MAX_PATH + 1] = "";
    UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    return length < sizeof folder ? std::string(folder, length) : std::string();
}

std::string SystemDriveName() { return SystemWindowsFolder().substr(0, 2); }

std::string ShellFolderPath(int folderId) {
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folderId, &items)) || items == nullptr) return "";
    char path[MAX_PATH] = "";
    std::string folder = SHGetPathFromIDListA(items, path) ? std::string(path) : LongShellPath(items);
    CoTaskMemFree(items);
    return folder;
}

std::string DesktopFolderPath() {
    std::string path = ShellFolderPath(0);
    return path.empty() ? path : WithTrailingBackslash(path);
}

//--- processes

bool StartProcess(const std::string& commandLine, const std::string& workingFolder) {
    std::string line = commandLine;  // CreateProcessA may write into its command line
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool ShellExecuteOpen(const std::string& file, const std::string& parameters,
                      const std::string& workingFolder) {
    HINSTANCE result = ShellExecuteA(nullptr, "open", file.c_str(), parameters.c_str(),
                                     workingFolder.empty() ? nullptr : workingFolder.c_str(), SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
