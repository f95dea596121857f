#include "framework/files/SafeFileOps.h"

#include "framework/text/Text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fileops {

namespace {

    // The most of `forName` that a temporary file's name holds.
    constexpr size_t kTempNamePart = 100;

    // The part of a temporary file's name that ties it to `forName`.
    std::string tempPrefix(std::string_view forName)
    {
        std::string prefix = ".";
        prefix += forName.substr(0, kTempNamePart);
        prefix += '.';
        return prefix;
    }

    // A hidden name for a temporary file beside `forName`: the prefix, the
    // writing process's id, a random part and ".tmp". The name is kept short
    // enough that the file system takes it whatever `forName` is; the process
    // id, with the lock the writer holds on the file, lets a later write tell
    // a leftover of a killed writer from the temporary file of one that is
    // still at work.
    std::string hiddenTempName(std::string_view forName)
    {
        static thread_local std::mt19937_64 generator { std::random_device {}() };
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "%ld-%016llx.tmp", static_cast<long>(getpid()),
            static_cast<unsigned long long>(generator()));
        return tempPrefix(forName) + suffix;
    }

    // The process id in a name that hiddenTempName could have made, or 0 for
    // any other name: ".", a part of 1 to 100 bytes, ".", the id in decimal
    // without leading zeros, "-", 16 lower-case hex digits, ".tmp".
    pid_t writerOf(std::string_view name)
    {
        constexpr std::string_view tail = ".tmp";
        constexpr size_t randomDigits = 16;
        if (name.size() < 1 + 1 + 1 + 1 + 1 + randomDigits + tail.size() || name.front() != '.'
            || name.substr(name.size() - tail.size()) != tail)
            return 0;
        name.remove_suffix(tail.size());
        for (char c : name.substr(name.size() - randomDigits)) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return 0;
        }
        name.remove_suffix(randomDigits);
        if (name.back() != '-')
            return 0;
        name.remove_suffix(1);
        const size_t dot = name.rfind('.');
        const std::string_view digits = name.substr(dot + 1);
        if (dot < 2 || dot > 1 + kTempNamePart || digits.empty() || digits.size() > 9 || digits.front() == '0')
            return 0;
        long pid = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return 0;
            pid = pid * 10 + (c - '0');
        }
        return static_cast<pid_t>(pid);
    }

    std::string procPath(int fd)
    {
        char path[40];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        return path;
    }

    // Gives the unnamed file open at `fd` the name `name` in `dir`. linkat()
    // never replaces an existing entry: it fails with EEXIST.
    int linkUnnamed(int fd, int dir, const char* name)
    {
        if (linkat(AT_FDCWD, procPath(fd).c_str(), dir, name, AT_SYMLINK_FOLLOW) == 0)
            return 0;
        int error = errno;
        if (error != ENOENT)
            return error;
        // Without /proc, AT_EMPTY_PATH does the same for a privileged process.
        if (linkat(fd, "", dir, name, AT_EMPTY_PATH) == 0)
            return 0;
        return errno;
    }

    // The most a copy moves between two looks at its monitor: small enough
    // that a cancel is honoured at once and the counts move smoothly, large
    // enough that the system calls cost nothing next to the data.
    constexpr size_t kCopyStep = size_t(16) << 20;
    constexpr size_t kBufferSize = size_t(1) << 20;

    // The state of one copy: its monitor, the pace it keeps and the data it
    // has handed to the disk.
    class CopyRun {
    public:
        CopyRun(int to, CopyMonitor* monitor)
            : m_to(to)
            , m_monitor(monitor)
            , m_start(std::chrono::steady_clock::now())
        {
            if (m_monitor && m_monitor->bytesPerSecond > 0)
                m_step = std::clamp<size_t>(size_t(m_monitor->bytesPerSecond / 20), 4096, kCopyStep);
        }

        bool cancelled() const { return m_monitor && m_monitor->stopRequested(); }
        // Notes that reading the source failed with `error`, and returns it.
        int sourceFailed(int error)
        {
            if (m_monitor)
                m_monitor->fault = CopyFault::ReadingSource;
            return error;
        }
        size_t step() const { return m_step; }
        bool useCopyRange = true;

        void setTotal(uint64_t bytes)
        {
            if (m_monitor)
                m_monitor->totalBytes.store(bytes, std::memory_order_relaxed);
        }

        // `length` bytes were written at `offset`: count them, start writing
        // them out, wait for the step before (so that no more than two steps
        // are ever waiting for the disk), and keep the test pace.
        void wrote(off_t offset, size_t length)
        {
            m_copied += length;
            if (m_monitor)
                m_monitor->copiedBytes.store(m_copied, std::memory_order_relaxed);
            // Failures here show again, and are reported, at the final sync.
            sync_file_range(m_to, offset, off_t(length), SYNC_FILE_RANGE_WRITE);
            if (m_pendingLength > 0)
                sync_file_range(m_to, m_pendingOffset, m_pendingLength,
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
            m_pendingOffset = offset;
            m_pendingLength = off_t(length);
            keepPace();
        }

        std::vector<char>& buffer()
        {
            if (m_buffer.empty())
                m_buffer.resize(kBufferSize);
            return m_buffer;
        }

    private:
        void keepPace()
        {
            const uint64_t rate = m_monitor ? m_monitor->bytesPerSecond : 0;
            if (rate == 0)
                return;
            const auto due = m_start + std::chrono::microseconds(m_copied * 1000000 / rate);
            while (!cancelled()) {
                const auto now = std::chrono::steady_clock::now();
                if (now >= due)
                    break;
                std::this_thread::sleep_for(
                    std::min<std::chrono::steady_clock::duration>(due - now, std::chrono::milliseconds(20)));
            }
        }

        int m_to;
        CopyMonitor* m_monitor;
        std::chrono::steady_clock::time_point m_start;
        size_t m_step = kCopyStep;
        uint64_t m_copied = 0;
        off_t m_pendingOffset = 0;
        off_t m_pendingLength = 0;
        std::vector<char> m_buffer;
    };

    // Reads up to `length` bytes at `offset` and writes them at the same
    // offset. Returns the bytes moved (0 at the end of the file) or -errno.
    ssize_t moveByReadWrite(int from, int to, off_t offset, size_t length, CopyRun& run)
    {
        std::vector<char>& buffer = run.buffer();
        ssize_t n;
        do
            n = pread(from, buffer.data(), std::min(length, buffer.size()), offset);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return n < 0 ? -run.sourceFailed(errno) : 0;
        size_t written = 0;
        while (written < size_t(n)) {
            const ssize_t w = pwrite(to, buffer.data() + written, size_t(n) - written, offset + off_t(written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return -errno;
            }
            if (w == 0)
                return -ENOSPC;
            written += size_t(w);
        }
        return n;
    }

    // Copies the bytes of [begin, end) at the same offsets, in steps. Stops
    // early where the file ends; `reached` says where the copy got to.
    int copyRange(int from, int to, off_t begin, off_t end, CopyRun& run, off_t& reached)
    {
        off_t offset = begin;
        while (offset < end) {
            if (run.cancelled())
                return ECANCELED;
            const size_t want = size_t(std::min<off_t>(end - offset, off_t(run.step())));
            ssize_t n = -1;
            if (run.useCopyRange) {
                off_t in = offset;
                off_t out = offset;
                n = copy_file_range(from, &in, to, &out, want, 0);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    // Plain reads and writes go where copy_file_range cannot
                    // (another file system, a kernel without it), and where
                    // it failed they fail again on the side that did: the
                    // message can then say whether the file could not be
                    // read or its copy not be written.
                    run.useCopyRange = false;
                }
            }
            // Plain reads where copy_file_range cannot go, and where it sees
            // nothing to copy: they settle where the end really is.
            if (n <= 0) {
                n = moveByReadWrite(from, to, offset, want, run);
                if (n < 0)
                    return int(-n);
            }
            if (n == 0)
                break;
            run.wrote(offset, size_t(n));
            offset += n;
        }
        reached = offset;
        return 0;
    }

    // The bytes of data in the file, holes left out; `size` where the file
    // system cannot tell.
    uint64_t dataBytes(int fd, off_t size)
    {
        uint64_t total = 0;
        off_t offset = 0;
        while (offset < size) {
            const off_t data = lseek(fd, offset, SEEK_DATA);
            if (data < 0)
                return errno == ENXIO ? total : uint64_t(size);
            off_t hole = lseek(fd, data, SEEK_HOLE);
            if (hole < 0)
                return uint64_t(size);
            hole = std::min(hole, size);
            if (hole <= data)
                break;
            total += uint64_t(hole - data);
            offset = hole;
        }
        return total;
    }

    // A file whose length says nothing: read to its end.
    int copyStream(int from, int to, CopyRun& run)
    {
        off_t offset = 0;
        for (;;) {
            if (run.cancelled())
                return ECANCELED;
            const ssize_t n = moveByReadWrite(from, to, offset, kBufferSize, run);
            if (n < 0)
                return int(-n);
            if (n == 0)
                return 0;
            run.wrote(offset, size_t(n));
            offset += n;
        }
    }

} // namespace

void UniqueFd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

std::string errorText(int error)
{
    char buffer[256];
    // The GNU strerror_r hands back a pointer that may or may not be the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return text ? std::string(text) : std::string("error ") + std::to_string(error);
}

bool isEntryName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string normalizePath(std::string_view path)
{
    std::string full;
    if (path.empty() || path.front() != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            full = cwd;
        full += '/';
    }
    full += path;

    std::vector<std::string_view> parts;
    std::string_view rest = full;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty())
        return "/";
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    return result;
}

std::pair<std::string, std::string> splitPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (path == "/" || slash == std::string::npos)
        return { std::string(), path };
    return { slash == 0 ? std::string("/") : path.substr(0, slash), std::string(entryName(path)) };
}

std::string_view entryName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (path == "/" || slash == std::string_view::npos)
        return path;
    return path.substr(slash + 1);
}

UniqueFd openFolder(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        // A folder that may be searched but not listed still serves as a base
        // for *at() calls; only syncing it is then impossible.
        fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return UniqueFd(fd);
}

int renameNoReplace(int fromDir, const char* from, int toDir, const char* to)
{
    if (renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;

    // Some file systems refuse the flag.
    int linkError = renameByLink(fromDir, from, toDir, to);
    // EPERM means the entry cannot be linked (a folder, or a file system
    // without links); the original refusal says more then.
    return linkError == EPERM ? error : linkError;
}

int renameByLink(int fromDir, const char* from, int toDir, const char* to)
{
    // A hard link fails rather than replace, and the old name goes only once
    // the new one stands.
    if (linkat(fromDir, from, toDir, to, 0) != 0)
        return errno;
    if (unlinkat(fromDir, from, 0) != 0) {
        int unlinkError = errno;
        unlinkat(toDir, to, 0);
        return unlinkError;
    }
    return 0;
}

namespace {

    // Whether `a` and `b` describe the same file.
    bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

    // Takes an exclusive lock on the whole file open at `fd` without waiting.
    // The lock belongs to the open file description, not to the process:
    // another open of the same file conflicts with it even in this process,
    // it is seen across pid namespaces and, on file systems that pass locks
    // on, from other hosts, and it ends only when the last descriptor of that
    // open goes, whatever else the process closes. Returns 0 or errno.
    int lockWholeFile(int fd, short type)
    {
        struct flock lock { };
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return 0;
        return errno;
    }

    // The answers of a lock that another open of the file holds already.
    bool lockIsHeld(int error) { return error == EAGAIN || error == EACCES; }

    // Removes the leftover `name` in `dir` if its writer is gone. A writer
    // holds an exclusive lock on its temporary file for the file's whole
    // life, so a file whose lock can be taken here has none; the lock stays
    // held until the name is gone, so the writer of a new file under that
    // name (it takes its lock at creation) cannot start in between. The file
    // opened is checked to be the regular file the name held before and
    // after it was locked, so what goes is exactly what was found abandoned.
    // Where the file system cannot lock, nothing proves the file abandoned,
    // and it stays.
    void removeIfAbandoned(int dir, const char* name)
    {
        struct stat named;
        // A link or a folder under such a name is nobody's temporary file;
        // nor is a device or a pipe, which is never opened here.
        if (fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            return;
        // O_NONBLOCK keeps the open from waiting on a lease that another
        // process holds on the file.
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        UniqueFd fd(openat(dir, name, O_RDONLY | flags));
        short lockType = F_RDLCK;
        if (!fd.valid() && errno == EACCES) {
            // A writer may make its file unreadable; a write lock on a write
            // open tests the same.
            fd.reset(openat(dir, name, O_WRONLY | flags));
            lockType = F_WRLCK;
        }
        struct stat opened;
        if (!fd.valid() || fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !sameFile(opened, named))
            return;
        if (lockWholeFile(fd.get(), lockType) != 0)
            return;
        struct stat still;
        if (fstatat(dir, name, &still, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(still, opened))
            unlinkat(dir, name, 0);
    }

    // Takes the writer's lock on a new temporary file. A file system that
    // cannot lock gives no lock and no failure: a later sweep there cannot
    // lock the file either, so it keeps it.
    int lockNewTempFile(int fd)
    {
        const int error = lockWholeFile(fd, F_WRLCK);
        return lockIsHeld(error) ? error : 0;
    }

} // namespace

void sweepLeftoverTempFiles(int dir)
{
    const int listing = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* folder = fdopendir(listing);
    if (!folder) {
        close(listing);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(folder)) {
        const pid_t writer = writerOf(entry->d_name);
        // A writer whose process runs here is at work, whatever its lock
        // says: it may be one that could not take a lock. A process id that
        // runs nowhere here proves nothing on its own, as the writer may live
        // in another pid namespace or on another host; its lock decides.
        if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH)
            leftovers.emplace_back(entry->d_name);
    }
    closedir(folder);
    for (const std::string& name : leftovers)
        removeIfAbandoned(dir, name.c_str());
}

int createTempFile(int dir, std::string_view forName, mode_t mode, TempFile& temp)
{
    sweepLeftoverTempFiles(dir);
    int fd = openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        // Locked before it can ever have a name: an atomic replace gives it a
        // hidden one for a moment, which a sweep must leave alone.
        lockNewTempFile(fd);
        temp.fd.reset(fd);
        temp.name.clear();
        return 0;
    }
    int error = errno;
    // Kernels and file systems without O_TMPFILE answer with one of these.
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL && error != ENOENT)
        return error;

    return createNamedTempFile(dir, forName, mode, temp);
}

int createNamedTempFile(int dir, std::string_view forName, mode_t mode, TempFile& temp)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = hiddenTempName(forName);
        UniqueFd fd(openat(dir, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode));
        if (!fd.valid()) {
            if (errno != EEXIST)
                return errno;
            continue;
        }
        // The file has its name a moment before its lock, and a sweep from
        // another pid namespace, to which this process seems gone, may take
        // the file in that moment. Once the lock is ours no sweep can, so the
        // name is checked to still be ours; otherwise the sweep that holds
        // or held the file removes it, and a new name is tried.
        struct stat opened;
        struct stat named;
        if (lockNewTempFile(fd.get()) != 0 || fstat(fd.get(), &opened) != 0
            || fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(opened, named))
            continue;
        temp.fd = std::move(fd);
        temp.name = std::move(name);
        return 0;
    }
    return EEXIST;
}

int publishNoReplace(TempFile& temp, int dir, const char* name)
{
    if (temp.name.empty())
        return linkUnnamed(temp.fd.get(), dir, name);
    int error = renameNoReplace(dir, temp.name.c_str(), dir, name);
    if (error == 0)
        temp.name.clear();
    return error;
}

int publishReplacing(TempFile& temp, int dir, const char* name)
{
    if (temp.name.empty()) {
        // An unnamed file cannot be renamed; it gets a hidden name first,
        // which is then renamed over the target in one step.
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            std::string hidden = hiddenTempName(name);
            error = linkUnnamed(temp.fd.get(), dir, hidden.c_str());
            if (error == 0)
                temp.name = std::move(hidden);
        }
        if (error)
            return error;
    }
    if (renameat(dir, temp.name.c_str(), dir, name) != 0)
        return errno;
    temp.name.clear();
    return 0;
}

void discardTempFile(TempFile& temp, int dir)
{
    if (!temp.name.empty())
        unlinkat(dir, temp.name.c_str(), 0);
    temp.name.clear();
    temp.fd.reset();
}

int copyData(int from, int to, CopyMonitor* monitor)
{
    CopyRun run(to, monitor);
    struct stat st;
    if (fstat(from, &st) != 0)
        return run.sourceFailed(errno);
    if (run.cancelled())
        return ECANCELED;
    if (ioctl(to, FICLONE, from) == 0) {
        run.setTotal(uint64_t(st.st_size));
        if (monitor)
            monitor->copiedBytes.store(uint64_t(st.st_size), std::memory_order_relaxed);
        return 0;
    }
    if (!S_ISREG(st.st_mode) || st.st_size <= 0)
        return copyStream(from, to, run);

    run.setTotal(dataBytes(from, st.st_size));
    off_t offset = 0;
    for (;;) {
        if (run.cancelled())
            return ECANCELED;
        off_t data = lseek(from, offset, SEEK_DATA);
        off_t hole;
        if (data < 0) {
            if (errno == ENXIO)
                break; // a hole up to the end, or the end itself
            if (errno != EINVAL && errno != EOPNOTSUPP && errno != ENOSYS)
                return run.sourceFailed(errno);
            // No holes to be seen here: the rest is data.
            data = offset;
            hole = std::numeric_limits<off_t>::max();
        } else {
            hole = lseek(from, data, SEEK_HOLE);
            if (hole < 0)
                hole = std::numeric_limits<off_t>::max();
        }
        off_t reached = data;
        if (int error = copyRange(from, to, data, hole, run, reached))
            return error;
        offset = reached;
        if (reached < hole)
            break; // the file ended there
    }

    // The file may end in a hole, which the copy keeps as one.
    struct stat now;
    struct stat copy;
    if (fstat(from, &now) != 0)
        return run.sourceFailed(errno);
    if (fstat(to, &copy) != 0)
        return errno;
    if (now.st_size > copy.st_size && ftruncate(to, now.st_size) != 0)
        return errno;
    return 0;
}

int copyRegularFile(int source, int destDir, const char* destName, mode_t mode, CopyMonitor* monitor)
{
    struct stat existing;
    if (fstatat(destDir, destName, &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;

    TempFile temp;
    if (int error = createTempFile(destDir, destName, mode, temp)) {
        if (monitor)
            monitor->fault = CopyFault::WritingCopy;
        return error;
    }
    return copyIntoTempFile(source, temp, destDir, destName, monitor);
}

namespace {

    // Whether a file's content may have changed between two looks at it. A
    // write moves the modification and change times, and a truncate the
    // size as well; reading the file moves neither.
    bool changedBetween(const struct stat& before, const struct stat& after)
    {
        return before.st_size != after.st_size || before.st_mtim.tv_sec != after.st_mtim.tv_sec
            || before.st_mtim.tv_nsec != after.st_mtim.tv_nsec || before.st_ctim.tv_sec != after.st_ctim.tv_sec
            || before.st_ctim.tv_nsec != after.st_ctim.tv_nsec;
    }

    // The copy of copyIntoTempFile up to the moment it may get its name.
    int copyAndCheck(int source, TempFile& temp, CopyMonitor* monitor)
    {
        const auto stopRequested = [monitor] { return monitor && monitor->stopRequested(); };
        const auto fault = [monitor](CopyFault side, int error) {
            if (monitor)
                monitor->fault = side;
            return error;
        };
        struct stat before;
        if (fstat(source, &before) != 0)
            return fault(CopyFault::ReadingSource, errno);
        if (int error = copyData(source, temp.fd.get(), monitor)) {
            if (monitor && monitor->fault == CopyFault::None && error != ECANCELED)
                monitor->fault = CopyFault::WritingCopy;
            return error;
        }
        if (stopRequested())
            return ECANCELED;
        if (fdatasync(temp.fd.get()) != 0)
            return fault(CopyFault::WritingCopy, errno);
        // A file that someone went on writing, or cut short, while it was
        // read would leave a copy that is neither the old content nor the
        // new: it must not get a name.
        struct stat after;
        if (fstat(source, &after) != 0)
            return fault(CopyFault::ReadingSource, errno);
        if (changedBetween(before, after))
            return fault(CopyFault::SourceChanged, kSourceChanged);
        // The last moment a cancel is honoured: the copy is not in sight yet.
        if (stopRequested())
            return ECANCELED;
        return 0;
    }

} // namespace

int copyIntoTempFile(int source, TempFile& temp, int destDir, const char* destName, CopyMonitor* monitor)
{
    int error = copyAndCheck(source, temp, monitor);
    struct stat made { };
    if (!error && fstat(temp.fd.get(), &made) != 0)
        error = errno;
    if (!error)
        error = publishNoReplace(temp, destDir, destName);
    if (error) {
        if (monitor && monitor->fault == CopyFault::None && error != ECANCELED && error != EEXIST)
            monitor->fault = CopyFault::WritingCopy;
        // Closing the unnamed file gives its space back; a named one goes.
        discardTempFile(temp, destDir);
        return error;
    }
    if (monitor) {
        monitor->device = made.st_dev;
        monitor->inode = made.st_ino;
    }
    temp.fd.reset();
    // The new name must outlive a crash too. A folder that cannot be synced
    // at all (EINVAL, EBADF) is a property of the file system, not a failure.
    if (fsync(destDir) != 0 && errno != EINVAL && errno != EBADF) {
        int syncError = errno;
        unlinkat(destDir, destName, 0);
        if (monitor)
            monitor->fault = CopyFault::WritingCopy;
        return syncError;
    }
    return 0;
}

int writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

int readAll(int fd, std::string& out)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(out.size() + static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        out.append(buffer, static_cast<size_t>(n));
    }
}

std::string findInPath(std::string_view program)
{
    const char* env = std::getenv("PATH");
    std::string_view path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        size_t colon = path.find(':');
        std::string dir(path.substr(0, colon));
        if (dir.empty())
            dir = ".";
        std::string candidate = dir + "/" + std::string(program);
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        path.remove_prefix(colon + 1);
    }
}

int spawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir)
{
    // Everything the children need is prepared before fork(): after it, in a
    // process that may have threads, only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const char* path = program.c_str();
    const char* dir = workingDir.empty() ? nullptr : workingDir.c_str();

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;

    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        // The intermediate child starts a session of its own, forks the
        // program and ends, so the program is adopted by init and never
        // becomes our zombie.
        ::close(report[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                int error = errno;
                (void)!write(report[1], &error, sizeof error);
            }
            _exit(0);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction standard { };
        standard.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &standard, nullptr);
        if (dir && chdir(dir) != 0) {
            int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        execv(path, argv.data());
        int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }

    ::close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // The pipe closes without a word when exec succeeds (close-on-exec);
    // otherwise it carries the errno of the step that failed.
    int error = 0;
    ssize_t n;
    do
        n = read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

} // namespace fileops
