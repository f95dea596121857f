/*
 * Runs file copies on worker threads and keeps one process-wide registry that ties them together.
 * start() adds a job to the registry and launches run(), which calls the work and then publishes
 * the result under the job's mutex. WaitForFileCopy hands the job to the installed waiter and then
 * always calls wait(), which joins the worker and removes the job from the registry.
 * CancelFileCopies reaches every registered job, and the test hooks set the speed cap and hold
 * that new jobs pick up.
 */
#include "framework/files/FileCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

namespace {

// One registry holds every running job, the installed waiter and the test hooks, all guarded by
// `mutex`; `speedLimitSet` records whether the cap was set or already read from the environment.
struct Registry {
    std::mutex mutex;
    std::vector<FileCopyJob*> running;
    FileCopyWaiter waiter;
    bool speedLimitSet = false;
    uint64_t speedLimit = 0;
    std::function<void()> hold;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Returns 0 for unset or empty text, or for text with anything after the digits: "4096" gives
// 4096, while "4k" gives 0, so there is no cap.
uint64_t speedLimitFromEnvironment()
{
    const char* text = std::getenv("BINDLOZ_TEST_COPY_BYTES_PER_SECOND");
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == '\0' ? uint64_t(value) : 0;
}

} // namespace

FileCopyJob::FileCopyJob(std::string fileName, std::string folderPath)
    : m_fileName(std::move(fileName))
    , m_folderPath(std::move(folderPath))
    , m_startTime(std::chrono::steady_clock::now())
{
    // The cap is read when the job is made, so a limit set later leaves this job unchanged.
    m_monitor.bytesPerSecond = FileCopySpeedLimitForTests();
}

FileCopyJob::~FileCopyJob()
{
    // A job that was never started has no worker and is not in the registry, so there is nothing
    // to cancel, wait for or remove.
    if (!m_started)
        return;
    if (!finished())
        cancel();
    wait();
}

void FileCopyJob::start(std::function<int(fileops::CopyMonitor&)> work)
{
    {
        Registry& r = registry();
        const std::lock_guard lock(r.mutex);
        // The job is registered before its thread exists, so CancelFileCopies can reach it even
        // before its work begins; `hold` is copied so that a later change does not affect this
        // job.
        r.running.push_back(this);
        m_hold = r.hold;
    }
    m_started = true;
    m_startTime = std::chrono::steady_clock::now();
    m_work = std::move(work);
    try {
        // If std::thread cannot be made it throws; the fallback runs the work on the calling
        // thread, so the job has already finished when start returns.
        m_worker = std::thread([this] { run(); });
    } catch (...) {
        // No thread could be made: the copy runs here, as it did before.
        run();
    }
}

void FileCopyJob::run()
{
    int result;
    // Any exception from the hold or the work becomes an errno result, ENOMEM for bad_alloc and
    // EIO for anything else, so the job always finishes.
    try {
        if (m_hold)
            m_hold();
        result = m_work(m_monitor);
    } catch (const std::bad_alloc&) {
        result = ENOMEM;
    } catch (...) {
        result = EIO;
    }
    std::function<void()> notify;
    {
        // `m_notify` is taken and cleared under the lock, so a whenFinished call that races with
        // the end runs its callback exactly once, here or at its own call.
        const std::lock_guard lock(m_mutex);
        m_result = result;
        m_finished = true;
        notify = std::move(m_notify);
        m_notify = nullptr;
    }
    m_changed.notify_all();
    if (notify)
        notify();
}

uint64_t FileCopyJob::totalBytes() const { return m_monitor.totalBytes.load(std::memory_order_relaxed); }

uint64_t FileCopyJob::copiedBytes() const { return m_monitor.copiedBytes.load(std::memory_order_relaxed); }

void FileCopyJob::cancel() { m_monitor.cancelled.store(true, std::memory_order_relaxed); }

bool FileCopyJob::cancelRequested() const { return m_monitor.stopRequested(); }

bool FileCopyJob::finished() const
{
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

void FileCopyJob::wait()
{
    if (!m_started)
        return;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished; });
    }
    // The worker ends right after its notification, which has returned once
    // the thread can be joined.
    if (m_worker.joinable())
        m_worker.join();
    // The job is removed from the registry only after its worker has been joined, so
    // CancelFileCopies never touches a job whose owner has destroyed it.
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.running.erase(std::remove(r.running.begin(), r.running.end(), this), r.running.end());
}

void FileCopyJob::whenFinished(std::function<void()> notify)
{
    {
        const std::lock_guard lock(m_mutex);
        // If the job has not finished, a second call replaces the callback that an earlier call
        // stored.
        if (!m_finished) {
            m_notify = std::move(notify);
            return;
        }
    }
    if (notify)
        notify();
}

int FileCopyJob::result() const
{
    const std::lock_guard lock(m_mutex);
    return m_result;
}

FileCopyWaiter SetFileCopyWaiter(FileCopyWaiter waiter)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    FileCopyWaiter previous = std::move(r.waiter);
    r.waiter = std::move(waiter);
    return previous;
}

void WaitForFileCopy(FileCopyJob& job)
{
    FileCopyWaiter waiter;
    {
        Registry& r = registry();
        const std::lock_guard lock(r.mutex);
        // The waiter is copied and then called without the lock, so it may itself call
        // CancelFileCopies or SetFileCopyWaiter without deadlocking.
        waiter = r.waiter;
    }
    std::exception_ptr failure;
    if (waiter) {
        try {
            waiter(job);
        } catch (...) {
            // A waiter that fails stops the copy: nothing of it may outlive
            // the call.
            job.cancel();
            failure = std::current_exception();
        }
    }
    // This runs even after a waiter has thrown, so the worker has always ended before the failure
    // is rethrown.
    job.wait();
    if (failure)
        std::rethrow_exception(failure);
}

void CancelFileCopies()
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    for (FileCopyJob* job : r.running)
        job->cancel();
}

void SetFileCopySpeedLimitForTests(uint64_t bytesPerSecond)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.speedLimitSet = true;
    r.speedLimit = bytesPerSecond;
}

uint64_t FileCopySpeedLimitForTests()
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    // The environment is read only once; a later SetFileCopySpeedLimitForTests call overrides what
    // it gave.
    if (!r.speedLimitSet) {
        r.speedLimitSet = true;
        r.speedLimit = speedLimitFromEnvironment();
    }
    return r.speedLimit;
}

void SetFileCopyHoldForTests(std::function<void()> hold)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.hold = std::move(hold);
}
