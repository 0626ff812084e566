#include "app/messages.h"

#include "platform/platform.h"

#include <utility>

namespace {

bool Holding = false;
std::vector<Message> Held;

}  // namespace

void ShowMessage(const std::string& title, const std::string& text, const FileFailure& behind) {
    if (Holding) {
        Held.push_back({title, text, behind});
        return;
    }
    ShowMessageBox(title, text, behind);
}

void ShowMessage(const Message& message) { ShowMessage(message.title, message.text, message.behind); }

void HoldMessages() { Holding = true; }

std::vector<Message> StopHoldingMessages() {
    Holding = false;
    return std::exchange(Held, {});
}

void ShowMessages(const std::vector<Message>& messages) {
    for (const Message& message : messages) ShowMessage(message);
}

Handle OpenWindowOrEnd(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                       FrameStyle frame) {
    Handle window = OpenTopWindow(title, left, top, clientWidth, clientHeight, frame);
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
