/*
 * Tests RewriteExecutableElements, which puts a chosen file name in place of the file name in each
 * `<string>/exes/….exe</string>` element of a property list's text. The table of cases pins down
 * its rules: bytes outside the matches are kept, the element's letter case is matched and kept,
 * and the name is written literally and escaped for XML. An empty optional means no element
 * matched. A separate test runs the search past a very long run, and the last test pins down which
 * characters EscapeXmlText escapes.
 */
#include "wrapper/PropertyListRewrite.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One row of the table; `expected` is empty when the text holds no element to rewrite.
struct RewriteCase {
    const char* title;
    std::string plist;
    std::string name;
    std::optional<std::string> expected;
};

// Google Test finds this overload by argument lookup, so a failing row is reported by its title
// instead of a dump of its bytes.
void PrintTo(const RewriteCase& c, std::ostream* out) { *out << c.title; }

class RewriteExecutableElementsTest : public ::testing::TestWithParam<RewriteCase> { };

TEST_P(RewriteExecutableElementsTest, RewritesOnlyTheExecutableElements)
{
    const RewriteCase& c = GetParam();
    // Comparing optionals also tells "nothing matched" apart from a rewrite that returns the same
    // text.
    EXPECT_EQ(RewriteExecutableElements(c.plist, c.name), c.expected);
}

// Shared CRLF prefix whose `<key>` line is not a `<string>` element, so the cases show it passes
// through untouched.
const std::string Header = "<?xml version=\"1.0\"?>\r\n<plist>\r\n<dict>\r\n\t<key>Program</key>\r\n";

INSTANTIATE_TEST_SUITE_P(Plists, RewriteExecutableElementsTest,
    ::testing::Values(RewriteCase { "one element, CRLF line ends and no final line end kept",
                          Header + "\t<string>/exes/old.exe</string>\r\n</dict>\r\n</plist>", "new.exe",
                          Header + "\t<string>/exes/new.exe</string>\r\n</dict>\r\n</plist>" },
        RewriteCase { "several elements all name the selected executable",
            "<string>/exes/a.exe</string>\n<string>/exes/b.exe</string>\n<string>/exes/c.exe</string>\n", "z.exe",
            "<string>/exes/z.exe</string>\n<string>/exes/z.exe</string>\n<string>/exes/z.exe</string>\n" },
        RewriteCase { "an element that names no executable is left byte for byte",
            "<string>/exes/readme.txt</string>\n<string>/exes/game.exe</string>\n", "new.exe",
            "<string>/exes/readme.txt</string>\n<string>/exes/new.exe</string>\n" },
        RewriteCase { "an empty name between /exes/ and .exe is matched", "<string>/exes/.exe</string>", "game.exe",
            "<string>/exes/game.exe</string>" },
        RewriteCase { "replacement syntax and digits stay literal", "<string>/exes/a.exe</string>",
            "$1 \\1 $0 \\0 ${2} 42.exe", "<string>/exes/$1 \\1 $0 \\0 ${2} 42.exe</string>" },
        RewriteCase { "XML's special characters are escaped", "<string>/exes/a.exe</string>", "R&D <v2>.exe",
            "<string>/exes/R&amp;D &lt;v2&gt;.exe</string>" },
        RewriteCase { "letter case of the element is ignored and kept", "<STRING>/Exes/GAME.EXE</STRING>", "b.exe",
            "<STRING>/Exes/b.exe</STRING>" },
        RewriteCase { "bytes outside the matches round-trip, invalid UTF-8 included",
            "\xEF\xBB\xBF\xFF\xFE<string>/exes/a.exe</string>\x80\n", "\xC3\xA9.exe",
            "\xEF\xBB\xBF\xFF\xFE<string>/exes/\xC3\xA9.exe</string>\x80\n" },
        RewriteCase { "no element at all", Header + "</dict>\r\n", "a.exe", std::nullopt },
        RewriteCase {
            "an element without .exe before its end tag", "<string>/exes/readme.txt</string>", "a.exe", std::nullopt },
        RewriteCase { "an empty text", "", "a.exe", std::nullopt }));

// A stray opener with a run of 52 MB behind it before the real element: the
// search walks the whole run, one step per byte, which is more steps than a
// fixed limit of 50 million (small enough to stop a runaway pattern quickly)
// allows; it must still go on to the element that follows.
TEST(RewriteExecutableElements, LongRunBeforeTheElementStillFindsIt)
{
    // 52,000,000 bytes, one step each, is more than the 50 million steps the comment above names.
    const std::size_t runLength = 52'000'000;
    const std::string opener = "<string>/exes/";
    std::string plist = opener;
    plist.append(runLength, 'x');
    plist += "</string>\n<string>/exes/old.exe</string>\n";
    // Where the real element's line begins: the whole text minus that last line, so everything
    // before it (the stray opener and its run, which have no `.exe` before their end tag) must
    // come back unchanged.
    const std::size_t elementStart = plist.size() - std::string("<string>/exes/old.exe</string>\n").size();

    const std::optional<std::string> rewritten = RewriteExecutableElements(plist, "new.exe");

    // Compared in parts, without printing: a failure would otherwise print
    // a hundred megabytes.
    ASSERT_TRUE(rewritten);
    // Comparing in place avoids copying the prefix and keeps any failure message short.
    EXPECT_TRUE(rewritten->compare(0, elementStart, plist, 0, elementStart) == 0) << "the run changed";
    EXPECT_EQ(rewritten->substr(elementStart), "<string>/exes/new.exe</string>\n");
}

TEST(EscapeXmlText, EscapesOnlyAmpersandAndAngleBrackets)
{
    // Only `&`, `<` and `>` change; double and single quotes stay as they are.
    EXPECT_EQ(EscapeXmlText("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d\"e'f");
    // An entity already in the input is escaped again, so escaping is not idempotent.
    EXPECT_EQ(EscapeXmlText("&amp;"), "&amp;amp;");
    EXPECT_EQ(EscapeXmlText(""), "");
}

} // namespace
