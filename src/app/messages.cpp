/*
 * Wraps the platform's message box and window opening for the app. A window that cannot be made is
 * told of and then thrown as WindowNotMade. Pending events are drained by taking them until none
 * is left.
 */
#include "app/messages.h"

#include "platform/platform.h"

void ShowMessage(const std::string& title, const std::string& text, const FileFailure& behind) {
    ShowMessageBox(title, text, behind);
}

void ShowMessage(const Message& message) { ShowMessage(message.title, message.text, message.behind); }

Handle OpenWindowOrEnd(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                       FrameStyle frame) {
    Handle window = OpenTopWindow(title, left, top, clientWidth, clientHeight, frame);
    // A zero handle means the system made no window.
    if (window != 0) return window;
    ShowMessage("Window failure", "Can't open the window " + title);
    throw WindowNotMade();
}

void DrainPendingEvents() {
    Event event;
    while (TakePendingEvent(event)) {
    }
}

void DrainOnePendingEvent() {
    Event event;
    TakePendingEvent(event);
}
