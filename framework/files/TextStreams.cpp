#include "framework/files/TextStreams.h"
#include "framework/text/Text.h"

#include "framework/files/SafeFileOps.h"
#include "framework/runtime/Exceptions.h"

#include <cerrno>
#include <unistd.h>

namespace {

std::string describe(const std::string& path)
{
    const auto [folder, name] = fileops::splitPath(path);
    return QuotedName(name) + " in " + QuotedName(folder);
}

} // namespace

TextInputStream::TextInputStream(int fd, std::string path)
    : m_fd(fd)
    , m_path(std::move(path))
{
}

TextInputStream::~TextInputStream() { Close(); }

std::string TextInputStream::ReadAll()
{
    std::string text;
    int error = m_fd < 0 ? EBADF : fileops::readAll(m_fd, text);
    if (error && m_useIOExceptions) {
        if (m_fd < 0)
            throw IOException("Could not read " + describe(m_path) + ": the file is closed already.", error);
        throw IOException("Could not read " + describe(m_path) + ": " + fileops::errorText(error) + ".", error);
    }
    return text;
}

void TextInputStream::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

TextOutputStream::TextOutputStream(int tempFd, std::string targetPath, std::string tempPath)
    : m_fd(tempFd)
    , m_targetPath(std::move(targetPath))
    , m_tempPath(std::move(tempPath))
{
}

TextOutputStream::~TextOutputStream()
{
    // A stream that was never closed is abandoned: the old content stays.
    abandon();
}

void TextOutputStream::abandon()
{
    // The name goes first, while the file is open and so still locked: a
    // temporary file holds its lock for as long as it has a name, so no
    // sweep ever takes it for a leftover.
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void TextOutputStream::raise(const std::string& reason, int error)
{
    throw IOException("Could not write " + describe(m_targetPath) + ": " + reason + ".", error);
}

void TextOutputStream::Write(std::string_view text)
{
    if (m_fd < 0) {
        if (m_useIOExceptions)
            raise("the file is closed already", EBADF);
        return;
    }
    if (!m_failed) {
        m_error = fileops::writeAll(m_fd, text.data(), text.size());
        m_failed = m_error != 0;
    }
    // Once a write has failed the file can only be abandoned, so every later
    // write reports that failure again.
    if (m_failed && m_useIOExceptions)
        raise(fileops::errorText(m_error), m_error);
}

void TextOutputStream::Close()
{
    if (m_fd < 0)
        return;
    if (!m_failed && fsync(m_fd) != 0) {
        m_failed = true;
        m_error = errno;
    }
    if (m_failed) {
        abandon();
        if (m_useIOExceptions)
            raise(fileops::errorText(m_error), m_error);
        return;
    }

    const auto [folder, name] = fileops::splitPath(m_targetPath);
    fileops::UniqueFd dir = fileops::openFolder(folder);
    int error = dir.valid() ? 0 : errno;
    if (!error) {
        fileops::TempFile temp;
        temp.fd.reset(m_fd);
        temp.name = fileops::splitPath(m_tempPath).second;
        m_fd = -1;
        m_tempPath.clear();
        error = fileops::publishReplacing(temp, dir.get(), name.c_str());
        if (error)
            fileops::discardTempFile(temp, dir.get());
    }
    if (!error && fsync(dir.get()) != 0 && errno != EINVAL && errno != EBADF)
        error = errno;
    if (error) {
        m_failed = true;
        m_error = error;
        abandon();
        if (m_useIOExceptions)
            raise(fileops::errorText(error), error);
    }
}
