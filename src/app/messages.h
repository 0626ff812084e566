// Message boxes and the event draining by which long commands keep the windows alive.
#pragma once

#include "platform/platform.h"

#include <string>

// A modal box with the title, the text and one OK button; returns when the user confirmed it.
// behind: the file operation whose failure the message tells, as it failed; empty for a message that
// no failed file operation is behind.
void ShowMessage(const std::string& title, const std::string& text, const FileFailure& behind = {});
// A message as a value, for a failure that travels to whoever tells it: the box's title and text,
// and the failed file operation behind it.
struct Message {
    std::string title, text;
    FileFailure behind;
    explicit operator bool() const { return !text.empty(); }
};
void ShowMessage(const Message& message);
// Opens a top-level window. When the system cannot make it the user is told and the program ends, as
// every loop that waits on the window would otherwise wait for ever: WindowNotMade goes up to the entry
// point, which closes what is open and ends with status 2.
struct WindowNotMade {};
Handle OpenWindowOrEnd(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                       FrameStyle frame);
// Delivers every pending event to its window and drops it, so no command starts inside another.
void DrainPendingEvents();
// The same for at most one pending event.
void DrainOnePendingEvent();
