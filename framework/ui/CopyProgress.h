#pragma once

// How the window half of the framework waits for a file copy (FileCopy.h):
// the copy runs on a worker thread while the event loop goes on, so windows
// keep repainting. From its start the window the user acted in (the one
// whose control's handler asked for the copy; else the frontmost window)
// owns the copy: its controls take no click, key or drop, so none reaches a
// handler of the program while the handler that asked for the copy still
// runs, but its close box, its menus and the menu shortcuts act at once, and
// Escape in it cancels the copy. A copy that lasts longer than half a second
// shows a small progress window that belongs to the owner, as an ordinary
// top-level dialog: the file's name, how far the copy is, the time left, and
// "Cancel" (Escape and the close box do the same). Quit cancels the copy too.
//
// RuntimeInit installs this waiter and RuntimeExit removes it.

#include <chrono>
#include <functional>

class FileCopyJob;

namespace copy_progress {

// How long a copy runs before its progress window shows.
constexpr std::chrono::milliseconds kShowAfter { 500 };
// The progress window's object name, by which tests find it.
constexpr const char* kObjectName = "BindlozCopyProgress";

// The waiter itself; returns once the job has finished, or earlier once it
// has asked the job to stop (Quit, a failure inside the wait) and taken the
// progress window away. WaitForFileCopy then waits for the worker.
void waitWithEventLoop(FileCopyJob& job);

// Whether a copy is being waited for now (drops are refused meanwhile).
bool waiting();

// A test hook, and nothing else: `hook` runs inside the wait each time a
// progress window has just shown (an empty one removes it), so that a test
// can raise a failure there.
void setShownHookForTests(std::function<void()> hook);

} // namespace copy_progress
