#pragma once

// The kernel primitives that every file operation of the framework is built
// from, kept in one place so that the rules they follow (never replace, never
// leave a partial file in sight, check every count) are written once.
//
// The functions report failures as errno values (0 on success; a copy may
// also refuse, see kSourceChanged) and leave the wording of messages to their
// callers, who know which file the user meant.

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace fileops {

// A file descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd)
    {
    }
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(other.release())
    {
    }
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// The system's wording of an errno value ("No space left on device").
std::string errorText(int error);

// True for a single entry name: not empty, not "." or "..", and free of "/"
// and NUL.
bool isEntryName(std::string_view name);
// An absolute path without empty, "." or ".." components and without a
// trailing slash ("/" stays "/"). A relative path is taken from the current
// folder.
std::string normalizePath(std::string_view path);
// The folder part and the last component of a normalized path; the root
// yields ("", "/").
std::pair<std::string, std::string> splitPath(const std::string& path);
// The last component alone, as splitPath gives it, without copying the
// folder part: a name is all that a walk over a folder's entries asks for.
std::string_view entryName(std::string_view path);

// Opens a folder for use as the base of *at() calls and for syncing. Follows
// symbolic links on the way. Returns an invalid descriptor and sets errno on
// failure.
UniqueFd openFolder(const std::string& path);

// Renames `from` in `fromDir` to `to` in `toDir` without ever replacing an
// existing entry: renameat2(RENAME_NOREPLACE), or link then unlink where the
// file system refuses that flag.
int renameNoReplace(int fromDir, const char* from, int toDir, const char* to);
// The second half of renameNoReplace on its own: link, then unlink the old
// name, undoing the link if the unlink fails.
int renameByLink(int fromDir, const char* from, int toDir, const char* to);

// A new file that nobody else can see yet, in a given folder: unnamed
// (O_TMPFILE) where the file system allows, else a hidden uniquely named file
// created with O_EXCL. Either holds an exclusive lock on its open file for as
// long as the descriptor lives (where the file system can lock), which tells
// a sweep that its writer is at work.
struct TempFile {
    UniqueFd fd;
    std::string name; // empty when the file is unnamed
};

// Removes the hidden temporary files that writers of this framework left in
// `dir` when they were killed between naming their file and renaming it into
// place: an atomic replace cannot close that gap, so the next write or copy
// into the folder cleans up after it, whichever file it is for. Only regular
// files whose name is exactly one this framework makes are removed, and only
// when their writer is gone: the process id in the name runs nowhere here,
// and the lock that every writer holds on its file can be taken. A link is
// never followed, and where the file system cannot lock nothing is removed.
void sweepLeftoverTempFiles(int dir);

// Sweeps the leftovers of killed writers, then makes the file.
int createTempFile(int dir, std::string_view forName, mode_t mode, TempFile& temp);
// The fallback of createTempFile on its own: always a hidden named file.
int createNamedTempFile(int dir, std::string_view forName, mode_t mode, TempFile& temp);
// Gives the temporary file the name `name` in `dir`, failing with EEXIST
// rather than replacing an entry of that name. The file keeps no other name.
int publishNoReplace(TempFile& temp, int dir, const char* name);
// Puts the temporary file in the place of `name` in one atomic step,
// replacing what stood there.
int publishReplacing(TempFile& temp, int dir, const char* name);
// Forgets the temporary file: closes it and removes its name if it has one.
void discardTempFile(TempFile& temp, int dir);

// Which side of a failed copy failed, so that its message can name it: the
// file being copied could not be read (or changed while it was read), or the
// copy could not be made and written in its folder.
enum class CopyFault { None, ReadingSource, SourceChanged, WritingCopy };

// What a copy returns, besides 0 and the errno values of the system's
// failures, when its source changed while it was read (its size,
// modification or change time differ between the start and the end): no copy
// is made, and it may well succeed once the source is complete. errno values
// are all positive and this one is not, so no failure of the system can be
// taken for it, nor it for one.
enum CopyRefusal : int { kSourceChanged = -1 };

// What a copy reports while it runs, and how it is stopped. The copy runs on
// one thread; others read the counts and may ask it to stop at any time.
struct CopyMonitor {
    // Asks the copy to stop; it then returns ECANCELED and leaves nothing.
    std::atomic<bool> cancelled { false };
    // The bytes of data to copy (holes left out), once the copy has measured
    // them, and the bytes copied so far. A file that grows while it is
    // copied can take copiedBytes past totalBytes.
    std::atomic<uint64_t> totalBytes { 0 };
    std::atomic<uint64_t> copiedBytes { 0 };
    // A test hook: the most bytes per second the copy may go at (0: no
    // limit), so that a test can watch a copy that lasts. See FileCopy.h.
    uint64_t bytesPerSecond = 0;
    // Set by copyRegularFile once the copy has its name: which file it is.
    dev_t device = 0;
    ino_t inode = 0;
    // Set by the copy when it fails: which side failed. Read it once the copy
    // has returned.
    CopyFault fault = CopyFault::None;

    bool stopRequested() const { return cancelled.load(std::memory_order_relaxed); }
};

// Copies the data of `from` into `to`, which must be empty: reflink
// (FICLONE), else copy_file_range, else read and write, every count checked.
// Only the data extents are copied (SEEK_DATA/SEEK_HOLE), so the holes of a
// sparse file stay holes where the destination keeps them; the copy gets the
// source's length. A file whose length says nothing (0, as under /proc) is
// read to its end. Written data is handed to the disk as the copy goes, so
// that the final sync is short and the counts say how far the copy really
// is. With a monitor, the copy reports its counts and which side failed, and
// stops with ECANCELED once asked to.
int copyData(int from, int to, CopyMonitor* monitor = nullptr);
// Copies the regular file open at `source` into `destDir` as `destName`,
// never replacing an entry and leaving nothing behind on failure or when
// cancelled (the unnamed file is closed, which gives its space back; a named
// temporary file is removed). The copy gets `mode` (the umask applies) and is
// synced before it gets its name; a cancel is honoured up to that moment. A
// source whose size, modification or change time differ between the start
// and the end of the copy yields kSourceChanged and no copy.
int copyRegularFile(int source, int destDir, const char* destName, mode_t mode, CopyMonitor* monitor = nullptr);
// The part of copyRegularFile after the temporary file is made, on its own:
// copies into `temp`, syncs and names it, or discards it.
int copyIntoTempFile(int source, TempFile& temp, int destDir, const char* destName, CopyMonitor* monitor);

// Writes every byte, retrying after interruptions and short writes.
int writeAll(int fd, const char* data, size_t size);
// Reads from the current offset to the end of the file.
int readAll(int fd, std::string& out);

// The full path of an executable found in $PATH, or "".
std::string findInPath(std::string_view program);
// Starts `program` with `args` (args[0] included) in `workingDir` ("" for the
// current folder), detached: it is not a child of this process, so it is
// never waited for and leaves no zombie. Returns 0 once exec has succeeded,
// else the errno of the failed step.
int spawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir);

} // namespace fileops
