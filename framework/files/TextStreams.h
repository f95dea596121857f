#pragma once

#include "framework/runtime/Object.h"

#include <string>
#include <string_view>

// Reads a file's bytes exactly as they are: byte order marks, CRLF, invalid
// UTF-8 and the last line end all come back unchanged.
class TextInputStream : public Object {
public:
    explicit TextInputStream(int fd, std::string path);
    ~TextInputStream() override;

    // The whole rest of the file. A failed read raises IOException while
    // UseIOExceptions is on (the default).
    std::string ReadAll();
    void Close();

    bool UseIOExceptions() const { return m_useIOExceptions; }
    void setUseIOExceptions(bool on) { m_useIOExceptions = on; }

private:
    int m_fd;
    std::string m_path;
    bool m_useIOExceptions = true;
};

// Writes a file anew, atomically: the bytes go to an unnamed temporary file
// in the same folder and replace the target only on Close(), after fsync,
// keeping the original's mode (and owner where allowed). A stream dropped
// without Close(), or a failed write or sync, leaves the old content whole.
class TextOutputStream : public Object {
public:
    // `targetPath` is the final path (a symbolic link already resolved).
    TextOutputStream(int tempFd, std::string targetPath, std::string tempPath);
    ~TextOutputStream() override;

    // Writes the bytes unchanged, with no line end added.
    void Write(std::string_view text);
    // Commits the new content. Raises IOException on failure; the old
    // content then stays.
    void Close();

    bool UseIOExceptions() const { return m_useIOExceptions; }
    void setUseIOExceptions(bool on) { m_useIOExceptions = on; }

private:
    int m_fd;
    std::string m_targetPath;
    std::string m_tempPath; // empty when the temporary file is unnamed (O_TMPFILE)
    bool m_useIOExceptions = true;
    bool m_failed = false;
    int m_error = 0; // errno of the failed write

    void abandon();
    [[noreturn]] void raise(const std::string& reason, int error);
};
