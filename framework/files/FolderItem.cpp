#include "framework/files/FolderItem.h"
#include "framework/text/Text.h"

#include "framework/files/FileCopy.h"
#include "framework/files/SafeFileOps.h"
#include "framework/files/TextStreams.h"
#include "framework/runtime/Exceptions.h"
#include "framework/runtime/Runtime.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using fileops::UniqueFd;

namespace {

// One allocation per path, which counts in a walk over a large folder.
std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    if (folder != "/")
        path.append(folder);
    path += '/';
    path.append(name);
    return path;
}

[[noreturn]] void raise(const std::string& what, int error)
{
    throw IOException(what + ": " + fileops::errorText(error) + ".", error);
}

const char* const kInvalidNameReason = "a name cannot be empty, \u201C.\u201D or \u201C..\u201D, or hold \u201C/\u201D";

bool endsWithAppIgnoringCase(const std::string& name)
{
    return name.size() >= 4 && EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".app");
}

std::string unescapeXml(std::string text)
{
    static const std::pair<const char*, const char*> entities[]
        = { { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" }, { "&apos;", "'" }, { "&amp;", "&" } };
    for (const auto& [entity, character] : entities) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), character);
    }
    return text;
}

// The value of the CFBundleExecutable key of a bundle's property list, or "".
// Only that one key is needed, so the list is searched rather than parsed.
std::string bundleExecutableName(const std::string& contents)
{
    for (const char* listName : { "info.plist", "Info.plist" }) {
        UniqueFd fd(open(joinPath(contents, listName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        std::string text;
        if (!fd.valid() || fileops::readAll(fd.get(), text) != 0)
            continue;
        size_t key = text.find("<key>CFBundleExecutable</key>");
        if (key == std::string::npos)
            continue;
        size_t open = text.find("<string>", key);
        size_t close = open == std::string::npos ? open : text.find("</string>", open);
        if (close == std::string::npos)
            continue;
        std::string value = text.substr(open + 8, close - open - 8);
        size_t first = value.find_first_not_of(" \t\r\n");
        size_t last = value.find_last_not_of(" \t\r\n");
        if (first == std::string::npos)
            continue;
        return unescapeXml(value.substr(first, last - first + 1));
    }
    return {};
}

bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0
        && access(path.c_str(), X_OK) == 0;
}

// The program a bundle starts: the one its property list names, else the
// only executable file in Contents/MacOS. A named entry that exists is
// chosen even when it cannot run, and a named one that is missing when there
// is nothing else, so that the failure to start it names what is wrong with
// the launcher the bundle asks for. "" when there is none.
std::string bundleProgram(const std::string& bundle)
{
    const std::string contents = joinPath(bundle, "Contents");
    const std::string macos = joinPath(contents, "MacOS");
    const std::string named = bundleExecutableName(contents);
    const bool hasName = fileops::isEntryName(named);
    struct stat st;
    if (hasName && stat(joinPath(macos, named).c_str(), &st) == 0)
        return joinPath(macos, named);

    DIR* dir = opendir(macos.c_str());
    std::string only;
    int found = 0;
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (isExecutableFile(joinPath(macos, name))) {
            only = joinPath(macos, name);
            ++found;
        }
    }
    if (dir)
        closedir(dir);
    if (found == 1)
        return only;
    return hasName ? joinPath(macos, named) : std::string();
}

// The interpreter that the "#!" line of a script names, or "" when the file
// does not start with one. Like the kernel, only the first 256 bytes count.
std::string scriptInterpreter(const std::string& path)
{
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    char head[256];
    const ssize_t n = fd.valid() ? read(fd.get(), head, sizeof head) : -1;
    if (n < 2 || head[0] != '#' || head[1] != '!')
        return {};
    const std::string_view line(head + 2, static_cast<size_t>(n) - 2);
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    const size_t end = line.find_first_of(" \t\n", start);
    return std::string(line.substr(start, end == std::string_view::npos ? end : end - start));
}

// Why `program` could not be started, as the user can act on it. exec()
// answers ENOENT also for a file that exists when what it needs to run
// does not: the interpreter of its "#!" line, or the loader of a program.
std::string launchFailureReason(const std::string& program, int error)
{
    struct stat st;
    if (stat(program.c_str(), &st) != 0)
        return errno == ENOENT ? "it does not exist" : fileops::errorText(errno);
    const std::string interpreter = scriptInterpreter(program);
    switch (error) {
    case ENOENT:
        if (interpreter.empty())
            return "the program loader it needs is missing";
        if (stat(interpreter.c_str(), &st) != 0)
            return "its interpreter " + QuotedName(interpreter) + " is missing";
        return "its interpreter " + QuotedName(interpreter) + " cannot start (what it needs is missing)";
    case EACCES:
        if (!isExecutableFile(program))
            return "it is not executable";
        if (!interpreter.empty() && !isExecutableFile(interpreter))
            return "its interpreter " + QuotedName(interpreter) + " is not executable";
        return "it may not be run here (" + fileops::errorText(error) + ")";
    case ENOEXEC:
        // A script's interpreter has to be a program itself: the kernel
        // answers so too when the "#!" line names a text file.
        if (!interpreter.empty())
            return "its interpreter " + QuotedName(interpreter) + " is not a program";
        return "it is neither a program nor a script that starts with \u201C#!\u201D";
    default:
        return fileops::errorText(error);
    }
}

// How a copy failed: its errno value and the side that failed.
struct CopyOutcome {
    int error = 0;
    fileops::CopyFault fault = fileops::CopyFault::None;
};

// Copies the regular file open at `source` into the folder open at `dir` as
// `name`, on a worker thread, and waits for it as the installed waiter does
// (the event loop goes on meanwhile). The outcome's error is 0 once the copy
// stands complete under its name. A cancelled copy leaves nothing behind and
// raises CancelledException; so does a cancel that came after the copy had
// got its name (the user asked while it was being finished): that copy, ours
// by its inode, is removed again. A failure of the wait itself passes on,
// and takes a copy that was finished meanwhile with it.
CopyOutcome copyOffThread(int source, int dir, const std::string& name, mode_t mode, const std::string& folder)
{
    FileCopyJob job(name, folder);
    job.start([source, dir, &name, mode](fileops::CopyMonitor& monitor) {
        return fileops::copyRegularFile(source, dir, name.c_str(), mode, &monitor);
    });
    const auto removeFinishedCopy = [&] {
        struct stat st;
        if (job.result() == 0 && fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && st.st_dev == job.monitor().device && st.st_ino == job.monitor().inode
            && unlinkat(dir, name.c_str(), 0) == 0)
            fsync(dir);
    };
    try {
        WaitForFileCopy(job);
    } catch (...) {
        // The waiter has stopped the job before it let the failure go.
        removeFinishedCopy();
        throw;
    }
    const CopyOutcome outcome { job.result(), job.monitor().fault };
    if (!job.cancelRequested())
        return outcome;
    if (outcome.error != 0 && outcome.error != ECANCELED) {
        // The copy failed on its own before the cancel took hold.
        return outcome;
    }
    removeFinishedCopy();
    throw CancelledException();
}

// The wordings of a copy's failures, one for each side that can fail, so that
// the user learns whether the file could not be read or its copy not be
// written, and which of the two to mend.
struct CopyWording {
    std::string failed; // "Could not copy “a.exe” into “/dest”", for failures of neither side
    std::string readFailed; // "Could not read “/src/a.exe” (the file being copied)"
    std::string writeFailed; // "Could not write the copy of “a.exe” into “/dest”"
    std::string changed; // the whole message for a source that changed while it was read
};

[[noreturn]] void raiseCopyFailure(const CopyWording& wording, int error, fileops::CopyFault fault)
{
    switch (fault) {
    case fileops::CopyFault::ReadingSource:
        raise(wording.readFailed, error);
    case fileops::CopyFault::SourceChanged:
        // No failure of the system, so no reason of its own to give.
        throw IOException(wording.changed);
    case fileops::CopyFault::WritingCopy:
        raise(wording.writeFailed, error);
    case fileops::CopyFault::None:
        break;
    }
    raise(wording.failed, error);
}

} // namespace

FolderItem::FolderItem(std::string absolutePath)
    : m_path(fileops::normalizePath(absolutePath))
{
}

// The folder's own path is normal already, and an entry name read from it
// holds no "/" and is neither "." nor "..": their join needs no second look,
// which keeps a walk over a large folder cheap.
FolderItem::FolderItem(NormalPath, std::string normalPath)
    : m_path(std::move(normalPath))
{
}

Ref<FolderItem> FolderItem::FromPath(std::string absolutePath)
{
    return std::make_shared<FolderItem>(std::move(absolutePath));
}

std::string FolderItem::messageName() const
{
    return m_path.empty() ? joinPath(m_invalidFolder, m_invalidName) : m_path;
}

Ref<FolderItem> FolderItem::Parent() const
{
    if (m_path.empty())
        return FromPath(m_invalidFolder);
    if (m_path == "/")
        return nullptr;
    return FromPath(fileops::splitPath(m_path).first);
}

Ref<FolderItem> FolderItem::Child(const std::string& name) const
{
    if (!Directory())
        return nullptr;
    if (fileops::isEntryName(name))
        return FromPath(joinPath(m_path, name));
    // The name is kept only for messages: the item has no path at all, so
    // nothing that works on paths can reach another folder through it.
    auto item = FromPath(m_path);
    item->m_invalidFolder = m_path;
    item->m_invalidName = name;
    item->m_path.clear();
    return item;
}

std::string FolderItem::Name() const
{
    if (m_path.empty())
        return m_invalidName;
    return std::string(fileops::entryName(m_path));
}

void FolderItem::setName(const std::string& newName)
{
    const std::string what = "Could not rename " + QuotedName(Name()) + " to " + QuotedName(newName);
    if (m_path.empty() || !fileops::isEntryName(newName))
        throw IOException(what + ": " + kInvalidNameReason + ".", EINVAL);
    if (m_path == "/")
        raise(what, EBUSY);
    const auto [folder, name] = fileops::splitPath(m_path);
    if (name == newName)
        return;
    UniqueFd dir = fileops::openFolder(folder);
    if (!dir.valid())
        raise(what, errno);
    if (int error = fileops::renameNoReplace(dir.get(), name.c_str(), dir.get(), newName.c_str()))
        raise(what, error);
    m_path = joinPath(folder, newName);
    m_snapshot.clear();
    m_haveSnapshot = false;
}

bool FolderItem::Exists() const
{
    struct stat st;
    return !m_path.empty() && lstat(m_path.c_str(), &st) == 0;
}

bool FolderItem::Directory() const
{
    struct stat st;
    return !m_path.empty() && stat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FolderItem::takeSnapshot()
{
    const std::string what = "Could not read the folder " + QuotedName(messageName());
    if (m_path.empty())
        throw IOException(what + ": " + kInvalidNameReason + ".", EINVAL);
    UniqueFd dir(open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        raise(what, errno);
    // The entries are taken straight from the kernel's records, many to a
    // call: readdir would hand them out one call and one lock at a time,
    // which costs as much again as storing them in a folder of many entries.
    TextList names;
    std::vector<char> records(64 * 1024);
    for (;;) {
        const ssize_t length = getdents64(dir.get(), records.data(), records.size());
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            raise(what, errno);
        if (length == 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(records.data() + at);
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                names.append(name);
            at += entry->d_reclen;
        }
    }
    m_snapshot = std::move(names);
    m_haveSnapshot = true;
}

int32_t FolderItem::Count()
{
    takeSnapshot();
    return m_snapshot.size() > size_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(m_snapshot.size());
}

Ref<FolderItem> FolderItem::Item(int32_t index)
{
    if (!m_haveSnapshot)
        takeSnapshot();
    if (index < 1 || static_cast<size_t>(index) > m_snapshot.size())
        return nullptr;
    return std::make_shared<FolderItem>(NormalPath(), joinPath(m_path, m_snapshot[static_cast<size_t>(index) - 1]));
}

void FolderItem::CopyFileTo(const Ref<FolderItem>& destination)
{
    if (!destination)
        throw IOException("Could not copy " + QuotedName(Name()) + ": no destination was given.", EINVAL);

    // A folder takes the copy under the file's own name, a file item under its.
    const bool intoFolder = destination->Directory();
    const std::string shown = QuotedName(Name());
    const std::string where = (intoFolder ? " into " : " to ") + QuotedName(destination->messageName());
    const std::string what = "Could not copy " + shown + where;
    if (destination->m_path.empty())
        throw IOException(what + ": " + kInvalidNameReason + ".", EINVAL);
    std::string folder = destination->m_path;
    std::string name = Name();
    if (!intoFolder)
        std::tie(folder, name) = fileops::splitPath(destination->m_path);
    const CopyWording wording {
        .failed = what,
        .readFailed = "Could not read " + QuotedName(m_path) + " (the file being copied)",
        .writeFailed = "Could not write the copy of " + shown + where,
        .changed = what
            + ": it changed while it was being copied, so no copy was made. Please try again once the file is "
              "complete.",
    };
    if (m_path.empty() || !fileops::isEntryName(name))
        throw IOException(what + ": " + kInvalidNameReason + ".", EINVAL);

    // O_NONBLOCK keeps a named pipe from blocking the open; it means nothing
    // for the regular files that are copied.
    UniqueFd source(open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.valid())
        raise(wording.readFailed, errno);
    struct stat st;
    if (fstat(source.get(), &st) != 0)
        raise(wording.readFailed, errno);
    if (S_ISDIR(st.st_mode))
        raise(what, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw IOException(what + ": it is not a regular file.", EINVAL);

    UniqueFd dir = fileops::openFolder(folder);
    if (!dir.valid())
        raise(wording.writeFailed, errno);
    if (const CopyOutcome outcome = copyOffThread(source.get(), dir.get(), name, st.st_mode & 0777, folder);
        outcome.error)
        raiseCopyFailure(wording, outcome.error, outcome.fault);
}

void FolderItem::MoveFileTo(const Ref<FolderItem>& destinationFolder)
{
    if (!destinationFolder)
        throw IOException("Could not move " + QuotedName(Name()) + ": no destination was given.", EINVAL);
    const std::string what
        = "Could not move " + QuotedName(Name()) + " into " + QuotedName(destinationFolder->messageName());
    if (m_path.empty() || destinationFolder->m_path.empty())
        throw IOException(what + ": " + kInvalidNameReason + ".", EINVAL);
    if (m_path == "/")
        raise(what, EBUSY);

    const auto [folder, name] = fileops::splitPath(m_path);
    UniqueFd fromDir = fileops::openFolder(folder);
    if (!fromDir.valid())
        raise(what, errno);
    UniqueFd toDir = fileops::openFolder(destinationFolder->m_path);
    if (!toDir.valid())
        raise(what, errno);

    struct stat from;
    struct stat to;
    if (fstat(fromDir.get(), &from) == 0 && fstat(toDir.get(), &to) == 0 && from.st_dev == to.st_dev
        && from.st_ino == to.st_ino) {
        // The entry is in that folder already, under that very name.
        if (fstatat(fromDir.get(), name.c_str(), &from, AT_SYMLINK_NOFOLLOW) != 0)
            raise(what, errno);
        return;
    }

    int error = fileops::renameNoReplace(fromDir.get(), name.c_str(), toDir.get(), name.c_str());
    if (error == EXDEV) {
        // Another file system: copy, and let the source go only once the copy
        // stands complete under its name.
        struct stat st;
        if (fstatat(fromDir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            raise(what, errno);
        if (!S_ISREG(st.st_mode))
            throw IOException(what + ": it lies on another file system and is not a regular file.", EXDEV);
        const CopyWording wording {
            .failed = what,
            .readFailed = "Could not read " + QuotedName(m_path) + " (the file being moved)",
            .writeFailed
            = "Could not write the copy of " + QuotedName(name) + " into " + QuotedName(destinationFolder->m_path),
            .changed = what
                + ": it changed while it was being copied, so it was not moved. Please try again once the file is "
                  "complete.",
        };
        UniqueFd source(openat(fromDir.get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!source.valid())
            raise(wording.readFailed, errno);
        const CopyOutcome outcome
            = copyOffThread(source.get(), toDir.get(), name, st.st_mode & 0777, destinationFolder->m_path);
        if (outcome.error)
            raiseCopyFailure(wording, outcome.error, outcome.fault);
        error = 0;
        if (unlinkat(fromDir.get(), name.c_str(), 0) != 0) {
            // The source has to stay, so the copy goes again: a move either
            // happens or leaves everything as it was.
            error = errno;
            unlinkat(toDir.get(), name.c_str(), 0);
        }
    }
    if (error)
        raise(what, error);
    m_path = joinPath(destinationFolder->m_path, name);
    m_snapshot.clear();
    m_haveSnapshot = false;
}

void FolderItem::Delete()
{
    const std::string what = "Could not delete " + QuotedName(messageName());
    if (m_path.empty())
        throw IOException(what + ": " + kInvalidNameReason + ".", EINVAL);
    if (m_path == "/")
        raise(what, EBUSY);
    const auto [folder, name] = fileops::splitPath(m_path);
    UniqueFd dir = fileops::openFolder(folder);
    if (!dir.valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        raise(what, errno);
    }
    struct stat st;
    if (fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // A name too long for the file system names nothing that could exist.
        if (errno == ENOENT || errno == ENAMETOOLONG)
            return;
        raise(what, errno);
    }
    if (unlinkat(dir.get(), name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
        raise(what, errno);
}

void FolderItem::Launch(bool activate)
{
    // Activation is the window manager's business here: a program started
    // from a user's action comes to the front on its own.
    (void)activate;
    const std::string what = "Could not open " + QuotedName(messageName());
    if (m_path.empty())
        throw IOException(what + ": " + kInvalidNameReason + ".", EINVAL);
    struct stat st;
    if (stat(m_path.c_str(), &st) != 0)
        raise(what, errno);

    if (S_ISDIR(st.st_mode) && endsWithAppIgnoringCase(Name())) {
        const std::string program = bundleProgram(m_path);
        if (program.empty())
            throw IOException(what + ": it holds no program to start in \u201CContents/MacOS\u201D.", ENOEXEC);
        // The launcher is named, not the bundle: it is what failed, and what
        // the user has to mend.
        if (int error = fileops::spawnDetached(program, { program }, fileops::splitPath(program).first))
            throw IOException(
                QuotedName(program) + " cannot start: " + launchFailureReason(program, error) + ".", error);
        return;
    }

    const std::string opener = fileops::findInPath("xdg-open");
    if (opener.empty())
        throw IOException(what + ": no program to open it with was found (xdg-open is missing).", ENOENT);
    if (int error = fileops::spawnDetached(opener, { "xdg-open", m_path }, std::string()))
        raise(what, error);
}

Ref<TextInputStream> FolderItem::OpenAsTextFile()
{
    if (m_path.empty())
        return nullptr;
    UniqueFd fd(open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return std::make_shared<TextInputStream>(fd.release(), m_path);
}

Ref<TextOutputStream> FolderItem::CreateTextFile()
{
    if (m_path.empty())
        return nullptr;

    // Follow symbolic links to the file they name, so that the link stays a
    // link and its target gets the new content. Each hop resolves its folder
    // physically, so ".." in a link's text means what the kernel means by it.
    std::string path = m_path;
    std::string folder;
    std::string name;
    UniqueFd dir;
    struct stat st;
    bool exists = false;
    for (int hop = 0;; ++hop) {
        if (hop > 40)
            return nullptr;
        const auto [linkFolder, linkName] = fileops::splitPath(path);
        if (!fileops::isEntryName(linkName))
            return nullptr;
        char* real = realpath(linkFolder.empty() ? "/" : linkFolder.c_str(), nullptr);
        if (!real)
            return nullptr;
        folder = real;
        std::free(real);
        name = linkName;
        dir = fileops::openFolder(folder);
        if (!dir.valid())
            return nullptr;
        if (fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return nullptr;
            exists = false;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            break;
        }
        std::string target(PATH_MAX, '\0');
        ssize_t length = readlinkat(dir.get(), name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return nullptr;
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : joinPath(folder, target);
    }

    // A file without any write bit counts as read-only even for a user whom
    // the kernel would let write it anyway, such as root.
    if (exists
        && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0
            || faccessat(dir.get(), name.c_str(), W_OK, AT_EACCESS) != 0))
        return nullptr;

    fileops::TempFile temp;
    if (fileops::createTempFile(dir.get(), name, exists ? 0600 : 0666, temp) != 0)
        return nullptr;
    if (exists) {
        // The owner first: changing it may clear the set-id bits that the
        // mode then puts back. Only a privileged process may give a file to
        // someone else, so a refusal is expected and harmless.
        if (fchown(temp.fd.get(), st.st_uid, st.st_gid) != 0)
            (void)!fchown(temp.fd.get(), static_cast<uid_t>(-1), st.st_gid);
        if (fchmod(temp.fd.get(), st.st_mode & 07777) != 0) {
            fileops::discardTempFile(temp, dir.get());
            return nullptr;
        }
    }
    std::string tempPath = temp.name.empty() ? std::string() : joinPath(folder, temp.name);
    temp.name.clear();
    return std::make_shared<TextOutputStream>(temp.fd.release(), joinPath(folder, name), std::move(tempPath));
}

Ref<FolderItem> GetApplicationBundleResources()
{
    const std::string executable = RuntimeExecutablePath();
    if (executable.empty())
        return nullptr;
    Ref<FolderItem> folder = FolderItem::FromPath(executable)->Parent();
    Ref<FolderItem> contents = folder ? folder->Parent() : nullptr;
    return contents ? contents->Child("Resources") : nullptr;
}
