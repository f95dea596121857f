#pragma once

// How the window half of the framework waits for a file copy (FileCopy.h):
// the copy runs on a worker thread while the event loop goes on, so windows
// keep repainting. For the first half second the loop holds user input back,
// so that no click or key reaches a handler of the program while the handler
// that asked for the copy is still running. A copy that lasts longer shows a
// small progress window, modal to the window the user acted in (the one whose
// control's handler asked for the copy; else the frontmost window), as an
// ordinary top-level dialog: the file's name, how
// far the copy is, the time left, and "Cancel" (Escape and the close box do
// the same). Quit cancels the copy too.
//
// RuntimeInit installs this waiter and RuntimeExit removes it.

#include <chrono>

class FileCopyJob;

namespace copy_progress {

// How long a copy runs before its progress window shows.
constexpr std::chrono::milliseconds kShowAfter { 500 };
// The progress window's object name, by which tests find it.
constexpr const char* kObjectName = "BindlozCopyProgress";

// The waiter itself; returns once the job has finished.
void waitWithEventLoop(FileCopyJob& job);

// Whether a copy is being waited for now (drops are refused meanwhile).
bool waiting();

} // namespace copy_progress
