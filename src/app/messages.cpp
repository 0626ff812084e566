#include "app/messages.h"

#include "platform/platform.h"

#include <cstdlib>
#include <utility>

namespace {

std::function<void(const std::string&)> FileFailureTeller;  // none in the desktop program

bool Holding = false;
std::vector<HeldMessage> Held;

}  // namespace

void ShowMessage(const std::string& title, const std::string& text, const std::string& fileFailure) {
    if (Holding) {
        Held.push_back({title, text, fileFailure});
        return;
    }
    ShowMessageBox(title, text);
    if (!fileFailure.empty() && FileFailureTeller) FileFailureTeller(fileFailure);
}

void HoldMessages() { Holding = true; }

std::vector<HeldMessage> StopHoldingMessages() {
    Holding = false;
    return std::exchange(Held, {});
}

void ShowMessages(const std::vector<HeldMessage>& messages) {
    for (const HeldMessage& message : messages) ShowMessage(message.title, message.text, message.fileFailure);
}

void TellFileFailuresTo(std::function<void(const std::string&)> teller) {
    FileFailureTeller = std::move(teller);
}

Handle OpenWindowOrEnd(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                       FrameStyle frame) {
    Handle window = OpenTopWindow(title, left, top, clientWidth, clientHeight, frame);
    if (window != 0) return window;
    ShowMessage("Window failure", "Can't open the window " + title);
    std::exit(2);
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
