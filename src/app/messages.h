// Message boxes and the event draining by which long commands keep the windows alive.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <string>
#include <vector>

// A modal box with the title, the text and one OK button; returns when the user confirmed it.
// fileFailure is "path: the system's reason" of the file operation whose failure the message tells,
// taken where it failed; "" for a message that no failed file operation is behind.
void ShowMessage(const std::string& title, const std::string& text, const std::string& fileFailure = "");
// The messages of a step that runs before its turn, kept to be shown in its turn: from
// HoldMessages on they are kept instead of shown, until StopHoldingMessages gives them back.
struct HeldMessage {
    std::string title, text, fileFailure;
};
void HoldMessages();
std::vector<HeldMessage> StopHoldingMessages();
void ShowMessages(const std::vector<HeldMessage>& messages);
// Where the file failure behind each message goes once the box is shown: verrant-cli prints it on
// standard error; the desktop program's boxes speak for themselves.
void TellFileFailuresTo(std::function<void(const std::string& fileFailure)> teller);
// Opens a top-level window. When the system cannot make it the user is told and the program ends,
// as every loop that waits on the window would otherwise wait for ever.
Handle OpenWindowOrEnd(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                       FrameStyle frame);
// Delivers every pending event to its window and drops it, so no command starts inside another.
void DrainPendingEvents();
// The same for at most one pending event.
void DrainOnePendingEvent();
