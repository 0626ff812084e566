/*
 * Opens, fills, clears and closes the one progress window and its list, held in the shared
 * ProgressWindow and ProgressList handles; open comes first.
 */
#include "app/progress_list.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "platform/platform.h"

void OpenProgressList() {
    ProgressWindow = OpenWindowOrEnd("List searching window", 650, 320, 370, 470, FrameStyle{});
    ProgressList = AddListControl(ProgressWindow, 10, 20, 350, 430, 1);
}

void CloseProgressList() {
    CloseTopWindow(ProgressWindow);
    // Both handles go back to 0 once the window is gone.
    ProgressWindow = ProgressList = 0;
}

void ClearProgressList() { ClearListControl(ProgressList); }

void AddProgressLine(std::string_view text, std::string_view more) {
    AppendListLine(ProgressList, text, more);
}
