#pragma once

#include <string>
#include <vector>

// A tmpfs of `bytes` mounted on an existing empty folder, in a mount
// namespace of this process alone, and unmounted again when the object goes
// away. ok() is false where the system allows neither a mount namespace nor a
// user namespace to make one in; tests then skip.
class SmallDisk {
public:
    SmallDisk(const std::string& mountPoint, size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return m_mounted; }
    const std::string& why() const { return m_why; }

private:
    std::string m_mountPoint;
    bool m_mounted = false;
    std::string m_why;
};

// The names in a folder, sorted ("." and ".." left out).
std::vector<std::string> ListFolder(const std::string& path);
