#include "framework/files/LocalFileUri.h"

#include "framework/text/Text.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether `host` names this machine. The host name is read at each drag, so
// that a machine renamed while the program runs is still itself.
bool isThisMachine(std::string_view host)
{
    if (host.empty() || EqualsIgnoringAsciiCase(host, "localhost"))
        return true;
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return false;
    return EqualsIgnoringAsciiCase(host, name);
}

} // namespace

std::vector<std::string_view> UrisInList(std::string_view list)
{
    std::vector<std::string_view> uris;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        while (!line.empty() && isBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back()))
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#')
            uris.push_back(line);
    }
    return uris;
}

std::optional<std::string> LocalFilePathFromUri(std::string_view uri)
{
    constexpr std::string_view scheme = "file:";
    if (uri.size() < scheme.size() || !EqualsIgnoringAsciiCase(uri.substr(0, scheme.size()), scheme))
        return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    // A query or a fragment has no meaning for a file, and in a URI that
    // holds one, the path would not be the whole of what the sender meant.
    if (rest.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos || !isThisMachine(rest.substr(0, slash)))
            return std::nullopt;
        rest.remove_prefix(slash);
    } else if (rest.substr(0, 1) != "/") {
        return std::nullopt;
    }

    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%') {
            const int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(rest[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            c = char(high * 16 + low);
            // An escaped "/" would join two names into a path of the
            // sender's choosing; no name holds one, nor a NUL.
            if (c == '/' || c == '\0')
                return std::nullopt;
            i += 2;
        } else if (c == '\0') {
            return std::nullopt;
        }
        path += c;
    }
    // "." and ".." would be read by the kernel through whatever links the
    // path holds, but taken away by text where the path is made absolute, so
    // the two could name different files. No file manager sends them.
    for (size_t start = 1; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = std::string_view(path).substr(start, end - start);
        if (segment == "." || segment == "..")
            return std::nullopt;
        start = end + 1;
    }
    return path;
}
