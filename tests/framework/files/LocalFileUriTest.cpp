// The path of a dropped file is taken from the bytes of its URI, so that a
// name that is not UTF-8 names its own file, and only files of this machine
// are taken.

#include "framework/files/LocalFileUri.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

std::string ThisHost()
{
    char name[HOST_NAME_MAX + 1] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return text;
}

TEST(LocalFileUri, PathsAreTheExactBytesOfTheName)
{
    const std::string longName(4096, 'n');
    const struct {
        std::string uri;
        std::optional<std::string> path;
    } cases[] = {
        { "file:///tmp/game.exe", "/tmp/game.exe" },
        { "file:///tmp/caf%E9.exe", "/tmp/caf\xE9.exe" },
        { "file:///tmp/caf%e9.exe", "/tmp/caf\xE9.exe" },
        { "file:///tmp/caf%EF%BF%BD.exe", "/tmp/caf\xEF\xBF\xBD.exe" },
        { "file:///tmp/%EF%BF%BE%EF%BF%BF.exe", "/tmp/\xEF\xBF\xBE\xEF\xBF\xBF.exe" },
        { "file:///tmp/%ED%A0%80.exe", "/tmp/\xED\xA0\x80.exe" },
        { "file:///tmp/a%20b%25.exe", "/tmp/a b%.exe" },
        { "file:///tmp/" + longName, "/tmp/" + longName },
        // Raw bytes that a sender did not escape are taken as they stand.
        { "file:///tmp/caf\xC3\xA9 1.exe", "/tmp/caf\xC3\xA9 1.exe" },
        // This machine, by any of its names and in any letter case.
        { "file://localhost/tmp/a.exe", "/tmp/a.exe" },
        { "FILE://LocalHost/tmp/a.exe", "/tmp/a.exe" },
        { "file://" + ThisHost() + "/tmp/a.exe", "/tmp/a.exe" },
        { "file://" + Upper(ThisHost()) + "/tmp/a.exe", "/tmp/a.exe" },
        { "file:/tmp/a.exe", "/tmp/a.exe" },
        // Another machine, another scheme, or no path.
        { "file://elsewhere.invalid/tmp/a.exe", std::nullopt },
        { "file://localhost:22/tmp/a.exe", std::nullopt },
        { "file://user@localhost/tmp/a.exe", std::nullopt },
        { "file://localhost", std::nullopt },
        { "file:tmp/a.exe", std::nullopt },
        { "http://localhost/tmp/a.exe", std::nullopt },
        { "smb://server/share/a.exe", std::nullopt },
        { "/tmp/a.exe", std::nullopt },
        { "", std::nullopt },
        // What no file name can hold, and what is not a plain path.
        { "file:///tmp/a%2Fb.exe", std::nullopt },
        { "file:///tmp/a%2fb.exe", std::nullopt },
        { "file:///tmp/a%00.exe", std::nullopt },
        { std::string("file:///tmp/a\0.exe", 18), std::nullopt },
        { "file:///tmp/a.exe?x=1", std::nullopt },
        { "file:///tmp/a.exe#part", std::nullopt },
        { "file:///tmp/a%E.exe", std::nullopt },
        { "file:///tmp/a%G1.exe", std::nullopt },
        { "file:///tmp/a.exe%", std::nullopt },
        { "file:///tmp/a.exe%4", std::nullopt },
        { "file:///tmp/link/../a.exe", std::nullopt },
        { "file:///tmp/./a.exe", std::nullopt },
        { "file:///tmp/%2E%2E/a.exe", std::nullopt },
        { "file:///tmp/..a.exe", "/tmp/..a.exe" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri.substr(0, 80));
        EXPECT_EQ(LocalFilePathFromUri(c.uri), c.path);
    }
}

TEST(LocalFileUri, ListsKeepTheirOrderWithoutCommentsOrBlankLines)
{
    const std::string list = "# dragged from a file manager\r\n"
                             "file:///tmp/first.exe\r\n"
                             "\r\n"
                             "  file:///tmp/second%20one.exe \r\n"
                             "file:///tmp/third.exe\n"
                             "#file:///tmp/commented.exe";
    EXPECT_EQ(UrisInList(list),
        (std::vector<std::string_view> {
            "file:///tmp/first.exe", "file:///tmp/second%20one.exe", "file:///tmp/third.exe" }));
    EXPECT_TRUE(UrisInList("").empty());
    EXPECT_TRUE(UrisInList("\r\n# nothing\r\n").empty());
}

} // namespace
