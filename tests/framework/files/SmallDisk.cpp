#include "SmallDisk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool writeProcFile(const char* path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    out.flush();
    return bool(out);
}

// Enters a mount namespace of our own once per process, so that mounts made
// by the tests are seen by nobody else and vanish with the process.
bool enterPrivateMountNamespace(std::string& why)
{
    static int state = 0; // 0 not tried, 1 done, -1 impossible
    static std::string reason;
    if (state == 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWNS) != 0) {
            // Without the privilege for that, a user namespace in which we
            // are root may still make one.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny")
                || !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
                || !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                reason = std::string("no mount namespace: ") + std::strerror(errno);
                state = -1;
            }
        }
        if (state == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            reason = std::string("cannot make mounts private: ") + std::strerror(errno);
            state = -1;
        }
        if (state == 0)
            state = 1;
    }
    why = reason;
    return state == 1;
}

} // namespace

SmallDisk::SmallDisk(const std::string& mountPoint, size_t bytes)
    : m_mountPoint(mountPoint)
{
    if (!enterPrivateMountNamespace(m_why))
        return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        m_why = std::string("cannot mount tmpfs: ") + std::strerror(errno);
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        umount2(m_mountPoint.c_str(), MNT_DETACH);
}

std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
