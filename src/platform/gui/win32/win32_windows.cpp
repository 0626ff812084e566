// Top-level windows, controls, menus, the application event queue and message boxes. Window
// procedures run no command: they only turn what the user did into events of the queue, which the
// program takes with WaitForEvent and TakePendingEvent.
#include "platform/gui/win32/resources.h"
#include "platform/gui/win32/win32_internal.h"

#include <commctrl.h>
#include <objbase.h>

#include <deque>
#include <vector>

namespace {

// Both classes send their messages to TopWindowProcedure; OpenTopWindow picks the class from
// FrameStyle::systemMenu.
const char* const TopWindowClass = "VerrantWindow";
// Frames without a system menu: CS_NOCLOSE keeps Alt+F4 from closing what has no close box.
const char* const FixedWindowClass = "VerrantFixedWindow";

// Window procedures push during dispatch and WaitForEvent and TakePendingEvent pop, all on the one
// GUI thread; CloseTopWindow drops the events of a window it destroys.
std::deque<Event> Queue;        // events waiting for the program, oldest first
// Starts true and only RegisterWindowClass clears it, so OpenTopWindow returns 0 from then on.
bool ClassesRegistered = true;  // false when the system refused a window class: no window opens

// A longer class name comes back cut to 15 characters, which never equals "Button", so only the
// button class itself matches, in any letter case.
bool IsButton(HWND control) {
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "Button") == 0;
}

// The low word of wParam is the menu item or control id. For example, menu item 40 arrives as
// wParam 0x0028 with lParam 0 and becomes a MenuItem event with id 40. Notification code 1 with no
// control is an accelerator and is dropped.
void QueueCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    Event event;
    event.window = ToHandle(window);
    event.id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control == nullptr) {
        if (HIWORD(wParam) != 0) return;  // accelerators: the program has none
        event.kind = EventKind::MenuItem;
    } else {
        // Edits and statics notify about focus and text changes; only clicks are the user's doing.
        if (HIWORD(wParam) != BN_CLICKED || !IsButton(control)) return;
        event.kind = EventKind::Control;
        event.control = ToHandle(control);
    }
    EnqueueEvent(event);
}

// WM_CLOSE is answered without DefWindowProcA, so the window stays open until the program acts on
// the CloseRequest and calls CloseTopWindow.
LRESULT CALLBACK TopWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            QueueCommand(window, wParam, lParam);
            return 0;
        case WM_NOTIFY:
            NotifyFileBrowser(window, *reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case WM_CLOSE: {
            Event event;
            event.window = ToHandle(window);
            event.kind = EventKind::CloseRequest;
            EnqueueEvent(event);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// A class that already exists counts as registered. When the program's own icon resource is
// missing, a system icon is loaded instead.
void RegisterWindowClass(const char* name, UINT classStyle) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = TopWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(windowClass.hInstance, MAKEINTRESOURCEA(VERRANT_ICON_ID));
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    // By Win32 convention a system colour index plus one stands for that colour's brush, so the
    // background follows the dialog face colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    if (RegisterClassExA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        ClassesRegistered = false;
}

// The queue must not be empty: every caller checks before popping.
Event PopEvent() {
    Event event = Queue.front();
    Queue.pop_front();
    return event;
}

// windows records exactly the windows DisableOne turned off, so that only those are turned back
// on.
struct DisabledWindows {
    HWND spared = nullptr;
    std::vector<HWND> windows;
};

// Hidden and already disabled windows are skipped, so re-enabling afterwards never enables a
// window the program had disabled itself. Returning TRUE keeps the enumeration going.
BOOL CALLBACK DisableOne(HWND window, LPARAM data) {
    auto* disabled = reinterpret_cast<DisabledWindows*>(data);
    if (window != disabled->spared && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled->windows.push_back(window);
    }
    return TRUE;
}

}  // namespace

void EnqueueEvent(const Event& event) { Queue.push_back(event); }

// Created on the first call and kept for the whole run. The stock GUI font is the fallback when
// the metrics cannot be read or the font cannot be made.
HFONT GuiFont() {
    static HFONT font = [] {
        NONCLIENTMETRICSA metrics = {};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            if (HFONT made = CreateFontIndirectA(&metrics.lfMessageFont)) return made;
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }();
    return font;
}

HWND AddChildWindow(Handle window, const char* windowClass, const std::string& text, DWORD style,
                    DWORD extendedStyle, int left, int top, int width, int height, int id) {
    // For a child window the HMENU slot carries the control id, which comes back in the low word
    // of WM_COMMAND.
    HWND control =
        CreateWindowExA(extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, top,
                        width, height, ToWindow(window), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleA(nullptr), nullptr);
    // Without WM_SETFONT a control draws in the system font. TRUE redraws it at once.
    if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), TRUE);
    return control;
}

// Runs only once. OpenTopWindow calls it as well, so a window can open before the program calls
// it.
void InitPlatform() {
    static bool done = false;
    if (done) return;
    done = true;
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS;
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RegisterWindowClass(TopWindowClass, 0);
    RegisterWindowClass(FixedWindowClass, CS_NOCLOSE);
}

//--- windows

Handle OpenTopWindow(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                     FrameStyle frame) {
    InitPlatform();
    if (!ClassesRegistered) return 0;
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (frame.systemMenu) style |= WS_SYSMENU;
    if (frame.sizingBorder) style |= WS_THICKFRAME;
    // The menu bar comes later and takes its height out of the client area.
    RECT outer = {0, 0, clientWidth, clientHeight};
    // Grows the rectangle by the caption and borders of this style. No menu is counted, so the
    // given client size is what remains once a menu bar takes its height.
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window = CreateWindowExA(0, frame.systemMenu ? TopWindowClass : FixedWindowClass, title.c_str(),
                                  style, left, top, outer.right - outer.left, outer.bottom - outer.top,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return 0;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return ToHandle(window);
}

void CloseTopWindow(Handle window) {
    // The browser records are dropped first, while the window still exists.
    ForgetFileBrowsersOf(ToWindow(window));
    DestroyWindow(ToWindow(window));
    // Nothing can act on the events of a window that is gone; a stale close request would end the loop.
    std::erase_if(Queue, [window](const Event& event) { return event.window == window; });
}

// Handle 0 is checked first because it means no window.
bool IsWindowOpen(Handle window) { return window != 0 && IsWindow(ToWindow(window)); }

void ActivateTopWindow(Handle window) { SetForegroundWindow(ToWindow(window)); }

//--- buttons, label, text box

Handle AddPushButton(Handle window, const std::string& text, int left, int top, int width, int height,
                     int id) {
    return ToHandle(
        AddChildWindow(window, "BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, 0, left, top, width, height, id));
}

Handle AddToggleButton(Handle window, const std::string& text, int left, int top, int width, int height,
                       int id) {
    // BS_AUTOCHECKBOX flips the check state on each click by itself. BS_PUSHLIKE draws that state
    // as a button that stays pressed.
    return ToHandle(AddChildWindow(window, "BUTTON", text, WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, 0,
                                   left, top, width, height, id));
}

// Only BST_CHECKED counts as down; the indeterminate state reads as up.
bool IsToggleDown(Handle toggle) { return SendMessageA(ToWindow(toggle), BM_GETCHECK, 0, 0) == BST_CHECKED; }

Handle AddLabel(Handle window, const std::string& text, int left, int top, int width, int height) {
    // SS_NOPREFIX shows "&" as itself instead of underlining the next letter. Id 0, because labels
    // give no events.
    return ToHandle(
        AddChildWindow(window, "STATIC", text, SS_LEFT | SS_NOPREFIX, 0, left, top, width, height, 0));
}

// Read-only rather than a static, so a long path can be scrolled and copied.
Handle AddTextBox(Handle window, int left, int top, int width, int height) {
    return ToHandle(AddChildWindow(window, "EDIT", "", ES_READONLY | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, left,
                                   top, width, height, 0));
}

void SetControlText(Handle control, const std::string& text) {
    SetWindowTextA(ToWindow(control), text.c_str());
}

//--- single-column list

Handle AddListControl(Handle window, int left, int top, int width, int height, int id) {
    // LBS_NOINTEGRALHEIGHT keeps the exact height given rather than shrinking it to whole lines.
    return ToHandle(AddChildWindow(window, "LISTBOX", "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
                                   left, top, width, height, id));
}

void ClearListControl(Handle list) { SendMessageA(ToWindow(list), LB_RESETCONTENT, 0, 0); }

// Without LBS_SORT a line goes to the end, and the view keeps its top line.
void AppendListLine(Handle list, std::string_view text, std::string_view more) {
    const std::string line = std::string(text).append(more);  // the list box keeps its own copy anyway
    SendMessageA(ToWindow(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

//--- progress bar

Handle AddProgressBar(Handle window, int left, int top, int width, int height, int minimum, int maximum) {
    // PBM_SETRANGE32 accepts full int bounds. The bar starts at the minimum.
    HWND bar = AddChildWindow(window, PROGRESS_CLASSA, "", 0, 0, left, top, width, height, 0);
    SendMessageA(bar, PBM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(minimum), 0);
    return ToHandle(bar);
}

void SetProgressBarPosition(Handle bar, int position) {
    SendMessageA(ToWindow(bar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

//--- menus

Handle CreateMenuBar() { return reinterpret_cast<Handle>(CreateMenu()); }
Handle CreateSubMenu() { return reinterpret_cast<Handle>(CreatePopupMenu()); }

void AppendMenuItem(Handle menu, const std::string& text, int id) {
    // The id arrives as a 16-bit word. For example, id 70000 comes back as 4464.
    AppendMenuA(reinterpret_cast<HMENU>(menu), MF_STRING, static_cast<UINT_PTR>(id), text.c_str());
}

void AppendMenuSeparator(Handle menu) {
    AppendMenuA(reinterpret_cast<HMENU>(menu), MF_SEPARATOR, 0, nullptr);
}

void AppendSubMenu(Handle menu, const std::string& text, Handle subMenu) {
    // With MF_POPUP the id slot carries the submenu's handle.
    AppendMenuA(reinterpret_cast<HMENU>(menu), MF_STRING | MF_POPUP, static_cast<UINT_PTR>(subMenu),
                text.c_str());
}

bool AttachMenuBar(Handle window, Handle menuBar) {
    if (menuBar == 0 || !SetMenu(ToWindow(window), reinterpret_cast<HMENU>(menuBar))) return false;
    // The window is already showing when the bar is attached, so the bar is drawn now.
    DrawMenuBar(ToWindow(window));
    return true;
}

//--- events

Event WaitForEvent() {
    // Messages that queue nothing, such as painting, are dispatched and the wait goes on.
    while (Queue.empty()) {
        MSG message;
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // 0 is WM_QUIT and -1 is a failure of GetMessageA; both end the wait.
        if (got == 0 || got == -1) {
            // The program posts no quit message; should one come, end the loop as a close would.
            Event event;
            event.kind = EventKind::CloseRequest;
            return event;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return PopEvent();
}

// Dispatches at most one message per call. When that message queues no event, the call still
// returns true, with kind Other. Its window is the top-level ancestor of the message's window, or
// 0 for a message sent to the thread rather than a window.
bool TakePendingEvent(Event& event) {
    if (!Queue.empty()) {
        event = PopEvent();
        return true;
    }
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (!Queue.empty()) {
        event = PopEvent();
        return true;
    }
    event = Event();
    // GetAncestor with GA_ROOT maps a control's message to the top-level window that owns it.
    if (message.hwnd != nullptr) event.window = ToHandle(GetAncestor(message.hwnd, GA_ROOT));
    return true;
}

//--- message box: the box says what the program says; the reason behind it is not its words

void ShowMessageBox(const std::string& title, const std::string& text, const FileFailure&) {
    DisabledWindows disabled;
    disabled.spared = GetForegroundWindow();
    DWORD process = 0;
    if (disabled.spared != nullptr) GetWindowThreadProcessId(disabled.spared, &process);
    // The box is owned only by a foreground window of this process. MessageBoxA disables its
    // owner, and DisableOne has spared that window.
    HWND owner = process == GetCurrentProcessId() ? disabled.spared : nullptr;
    // Every other visible, enabled window of this thread is disabled, so the box is modal over all
    // of them and not only over its owner.
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
    MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK);
    // Runs after the box closes, turning back on only the windows disabled above.
    for (HWND window : disabled.windows) EnableWindow(window, TRUE);
}
