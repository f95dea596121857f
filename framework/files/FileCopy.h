#pragma once

// A file copy that runs on a worker thread while its caller waits for it.
//
// FolderItem::CopyFileTo (and a move across file systems) never copies on the
// calling thread: it starts a FileCopyJob and hands it to the installed
// waiter, which returns once the job has finished. The window half of the
// framework installs a waiter that keeps the event loop running and shows a
// progress window with "Cancel" while a copy lasts; without one (tools,
// tests of this layer) the caller simply blocks until the copy is done.
//
// This layer needs no Qt: the worker is a std::thread.

#include "framework/files/SafeFileOps.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class FileCopyJob {
public:
    // `fileName` is the name of the file being copied and `folderPath` the
    // folder it goes to, for the progress window.
    FileCopyJob(std::string fileName, std::string folderPath);
    // Cancels a job that still runs and waits for its worker to end. Every
    // copy's worker has ended before this (WaitForFileCopy waits for it);
    // the owner of a thread still makes sure.
    ~FileCopyJob();
    FileCopyJob(const FileCopyJob&) = delete;
    FileCopyJob& operator=(const FileCopyJob&) = delete;

    // Runs `work` once on a worker thread; its result (an errno value, 0 for
    // success) is result() once the job has finished.
    void start(std::function<int(fileops::CopyMonitor&)> work);

    const std::string& fileName() const { return m_fileName; }
    const std::string& folderPath() const { return m_folderPath; }
    std::chrono::steady_clock::time_point startTime() const { return m_startTime; }
    // The bytes of data to copy (0 until the worker has measured them) and
    // the bytes copied so far.
    uint64_t totalBytes() const;
    uint64_t copiedBytes() const;

    // Asks the copy to stop. It stops within a moment and leaves nothing
    // behind; the caller of the copy then raises CancelledException. Any
    // thread may call it, any number of times.
    void cancel();
    bool cancelRequested() const;

    bool finished() const;
    // Blocks until the worker has ended (at once for a job never started).
    void wait();
    // `notify` runs once when the job finishes, on the worker thread just
    // before it ends; at once, on the calling thread, when the job has
    // finished already. wait() returns only after `notify` has returned.
    void whenFinished(std::function<void()> notify);
    // The worker's result; only meaningful once finished.
    int result() const;

    fileops::CopyMonitor& monitor() { return m_monitor; }

private:
    void run();

    std::string m_fileName;
    std::string m_folderPath;
    std::chrono::steady_clock::time_point m_startTime;
    fileops::CopyMonitor m_monitor;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_finished = false;
    int m_result = 0;
    std::function<void()> m_notify;
    std::function<int(fileops::CopyMonitor&)> m_work;
    std::function<void()> m_hold;
    bool m_started = false;
    std::thread m_worker;
};

// How the caller of a copy waits for its job: returns once job.finished(),
// or earlier once it has asked the job to stop (the program quits while the
// worker still waits for the kernel). An empty waiter restores the plain
// blocking wait. Returns the previous one.
using FileCopyWaiter = std::function<void(FileCopyJob& job)>;
FileCopyWaiter SetFileCopyWaiter(FileCopyWaiter waiter);
// Waits for the job with the installed waiter (a plain wait without one),
// then for its worker to end, whichever way the waiter left: this is where
// every copy's worker ends, so the job has finished when it returns or
// raises, and nothing of the copy outlives the call.
void WaitForFileCopy(FileCopyJob& job);

// Cancels every copy that runs now (Quit calls it).
void CancelFileCopies();

// A test hook, and nothing else: caps the speed of every copy started from
// now on at `bytesPerSecond` (0: no cap), so that a test can watch a copy
// that lasts long enough to be cancelled. Until this is called, the
// environment variable BINDLOZ_TEST_COPY_BYTES_PER_SECOND gives the cap (the
// end-to-end suite sets it for the program it starts); the program never sets
// either.
void SetFileCopySpeedLimitForTests(uint64_t bytesPerSecond);
uint64_t FileCopySpeedLimitForTests();

// A test hook, and nothing else: `hold` runs on the worker of every copy
// started from now on, before it copies anything, and the copy goes on when
// it returns. A test blocks in it, in a read that never gets data, as a hung
// network share holds a worker in the kernel where no cancel reaches it. An
// empty one removes it; the program never sets one.
void SetFileCopyHoldForTests(std::function<void()> hold);
