/*
 * Tests the RegEx wrapper over PCRE2. setSearchPattern and Search give a RegExMatch with each
 * group's text and byte offset, Options() switches case sensitivity and replace-all, and Replace
 * puts in the replacement text. The rewrite helper repeats the property-list rewrite: it takes
 * groups 1 and 4 of the first match around a new name, then replaces every match with that one
 * text. The tests compare the loose and mended patterns, the keeping of bytes outside matches,
 * empty-match stepping, errors for bad patterns and runaway searches, large inputs, and class
 * registration.
 */
#include "framework/text/RegEx.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exceptions.h"

#include <gtest/gtest.h>

// pcre2.h needs the code unit width defined before it is included; 8 selects the byte-width
// functions such as pcre2_config_8 used in LargeTexts.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The pattern as the wrapper's property list has always been searched with,
// and the mended one the program uses: a name cannot run across elements.
const std::string kLoosePattern = R"((\<string\>\/exes\/)([\w \W \s \S]*?)(\.exe)(\<\/string\>))";
// [^<]*? cannot pass a '<', so group 2 stays inside one element, while the loose class [\w \W \s
// \S] matches any byte, '<' and line ends included.
const std::string kPattern = R"((\<string\>\/exes\/)([^<]*?)(\.exe)(\<\/string\>))";

// The rewrite of a property list as "Run!" does it: search, compose the one
// replacement from groups 1 and 4 of the first match, replace every match.
std::optional<std::string> rewrite(const std::string& pattern, const std::string& text, const std::string& name)
{
    auto regex = std::make_shared<RegEx>();
    regex->setSearchPattern(pattern);
    // No match gives nullopt, which a caller can tell apart from text that came back unchanged.
    const Ref<RegExMatch> match = regex->Search(text);
    if (!match)
        return std::nullopt;
    // The replacement is built once from the first match. Every later match therefore gets the
    // same groups 1 and 4, so "<string>/EXES/Two.EXE</string>" is rewritten with the lowercase
    // "<string>/exes/" of the first.
    regex->setReplacementPattern(match->SubExpressionString(1) + name + match->SubExpressionString(4));
    // Without this, Replace changes only the first match.
    regex->Options()->setReplaceAllMatches(true);
    return regex->Replace(text);
}

// Expected group texts for one input; they are empty and unchecked when matches is false.
struct SearchCase {
    const char* what;
    std::string text;
    bool matches;
    std::string group1;
    std::string group2;
    std::string group4;
};

TEST(RegEx, LoosePatternFindsTheFirstElement)
{
    // In the "across line ends" case, the loose lazy group 2 runs past the first element's end and
    // the CRLF to reach the next ".exe". Group 2 then holds
    // "readme.txt</string>\r\n<string>/exes/b". The "capitals" case shows searches ignore letter
    // case by default.
    const SearchCase cases[] = {
        { "one element", "<key>CFBundleExe</key>\n\t<string>/exes/game.exe</string>\n", true, "<string>/exes/", "game",
            "</string>" },
        { "several", "<string>/exes/a.exe</string><string>/exes/b.exe</string>", true, "<string>/exes/", "a",
            "</string>" },
        { "across line ends", "<string>/exes/readme.txt</string>\r\n<string>/exes/b.exe</string>", true,
            "<string>/exes/", "readme.txt</string>\r\n<string>/exes/b", "</string>" },
        { "empty name", "<string>/exes/.exe</string>", true, "<string>/exes/", "", "</string>" },
        { "capitals", "<STRING>/Exes/GAME.EXE</String>", true, "<STRING>/Exes/", "GAME", "</String>" },
        { "blanks and dots in the name", "<string>/exes/my game.v2.exe</string>", true, "<string>/exes/", "my game.v2",
            "</string>" },
        { "another extension", "<string>/exes/game.bat</string>", false, "", "", "" },
        { "no closing element", "<string>/exes/game.exe", false, "", "", "" },
        { "another folder", "<string>/bin/game.exe</string>", false, "", "", "" },
        { "empty text", "", false, "", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegEx regex;
        regex.setSearchPattern(kLoosePattern);
        const Ref<RegExMatch> match = regex.Search(c.text);
        ASSERT_EQ(match != nullptr, c.matches);
        if (!match)
            continue;
        // The count includes group 0, the whole match: four groups plus one gives 5.
        EXPECT_EQ(match->SubExpressionCount(), 5);
        EXPECT_EQ(match->SubExpressionString(1), c.group1);
        EXPECT_EQ(match->SubExpressionString(2), c.group2);
        // Group 3 is ".exe" in whatever case it was written, so only its 4-byte length is checked.
        EXPECT_EQ(match->SubExpressionString(3).size(), 4u);
        EXPECT_EQ(match->SubExpressionString(4), c.group4);
        EXPECT_EQ(match->SubExpressionString(0), c.group1 + c.group2 + match->SubExpressionString(3) + c.group4);
        // Starts are byte offsets into the searched text.
        EXPECT_EQ(match->SubExpressionStart(1), c.text.find(c.group1));
    }
}

TEST(RegEx, MendedPatternSkipsAnElementThatNamesNoExecutable)
{
    const std::string text
        = "<array>\n\t<string>/exes/readme.txt</string>\n\t<string>/exes/old.exe</string>\n</array>\n";

    RegEx regex;
    regex.setSearchPattern(kPattern);
    const Ref<RegExMatch> match = regex.Search(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->SubExpressionString(0), "<string>/exes/old.exe</string>");
    EXPECT_EQ(match->SubExpressionString(2), "old");
    // The match begins at the second element; the first has no ".exe" before its closing tag.
    EXPECT_EQ(match->SubExpressionStart(0), text.find("<string>/exes/old"));

    EXPECT_EQ(rewrite(kPattern, text, "new.exe"),
        "<array>\n\t<string>/exes/readme.txt</string>\n\t<string>/exes/new.exe</string>\n</array>\n");
    // The loose pattern swallows both elements into one.
    EXPECT_EQ(rewrite(kLoosePattern, text, "new.exe"), "<array>\n\t<string>/exes/new.exe</string>\n</array>\n");

    // An element naming no executable gives no match at all.
    EXPECT_FALSE(regex.Search("<string>/exes/readme.txt</string>"));
}

TEST(RegEx, ReplaceAllRewritesEveryElementAndNothingElse)
{
    const std::string text
        = "<a><string>/exes/one.exe</string>\n<b/>\n<string>/EXES/Two.EXE</string><string>x</string>\n"
          "<string>/exes/.exe</string>";
    const std::string expected = "<a><string>/exes/game.exe</string>\n<b/>\n<string>/exes/game.exe</string>"
                                 "<string>x</string>\n<string>/exes/game.exe</string>";
    // Both patterns agree here because every "/exes/" element closes with ".exe</string>" before
    // the next one begins, and "<string>x</string>" never matches.
    EXPECT_EQ(rewrite(kPattern, text, "game.exe"), expected);
    EXPECT_EQ(rewrite(kLoosePattern, text, "game.exe"), expected);

    // Without ReplaceAllMatches only the first match is replaced.
    RegEx regex;
    regex.setSearchPattern(kPattern);
    regex.setReplacementPattern("<X/>");
    // The whole first match is replaced, and everything after it is left as it was.
    EXPECT_EQ(regex.Replace(text),
        "<a><X/>\n<b/>\n<string>/EXES/Two.EXE</string><string>x</string>\n<string>/exes/.exe</string>");

    // A second rewrite finds what the first wrote.
    EXPECT_EQ(rewrite(kPattern, expected, "other.exe"), rewrite(kPattern, text, "other.exe"));
    // Without a match the text comes back whole.
    regex.setSearchPattern("nothing here");
    // With no match, Replace returns the text unchanged.
    EXPECT_EQ(regex.Replace(text), text);
}

TEST(RegEx, ReplacementTextIsLiteral)
{
    const std::string text = "<string>/exes/old.exe</string> <string>/exes/x.exe</string>";
    // Each name holds a $ or backslash form that a substitution syntax could read as a group
    // reference or escape. The expected output shows Replace inserts it exactly as typed.
    for (const std::string name : { "$1.exe", "$0.exe", "${1}.exe", "$$.exe", "\\1.exe", "\\0.exe", "&.exe", "$&.exe",
             "a\\b.exe", "\\.exe", "\\", "$" }) {
        const std::string element = "<string>/exes/" + name + "</string>";
        EXPECT_EQ(rewrite(kPattern, text, name), element + " " + element) << name;
    }
}

TEST(RegEx, BytesOutsideTheMatchesRoundTrip)
{
    // A BOM, CRLF line ends, invalid UTF-8, a NUL and no final line end.
    using namespace std::string_literals;
    // The s suffix keeps the embedded \x00 and the bytes after it in the string instead of ending
    // the literal there.
    const std::string head = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<k>\xFF\xFE\xC3(\x00\x80</k>\r\n"s;
    const std::string tail = "\r\n<k>caf\xC3\xA9 \xED\xA0\x80</k>\r\n</plist>"s;
    const std::string text = head + "<string>/exes/\xE6\x97\xA5.exe</string>" + tail;

    RegEx regex;
    regex.setSearchPattern(kPattern);
    const Ref<RegExMatch> match = regex.Search(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->SubExpressionString(2), "\xE6\x97\xA5");
    // The match starts right after head, counted in bytes, including the three BOM bytes.
    EXPECT_EQ(match->SubExpressionStart(0), head.size());

    // The invalid sequences, NUL and CRLFs in head and tail come back byte for byte.
    EXPECT_EQ(rewrite(kPattern, text, "new.exe"), head + "<string>/exes/new.exe</string>" + tail);
    EXPECT_EQ(rewrite(kLoosePattern, text, "new.exe"), head + "<string>/exes/new.exe</string>" + tail);
    // The name itself may hold any bytes.
    EXPECT_EQ(rewrite(kPattern, text, "\xFF\r\n.exe"), head + "<string>/exes/\xFF\r\n.exe</string>" + tail);
}

TEST(RegEx, CaseSensitiveOptionTakesEffectOnTheNextSearch)
{
    RegEx regex;
    regex.setSearchPattern(kPattern);
    const std::string text = "<STRING>/EXES/GAME.EXE</STRING>";
    // Matching ignores letter case by default.
    EXPECT_TRUE(regex.Search(text));
    regex.Options()->setCaseSensitive(true);
    // The option is read at the next search; the pattern need not be set again.
    EXPECT_FALSE(regex.Search(text));
    // Only the literal parts of the pattern are case-bound here; [^<] still accepts "GAME".
    EXPECT_TRUE(regex.Search("<string>/exes/GAME.exe</string>"));
    regex.Options()->setCaseSensitive(false);
    EXPECT_TRUE(regex.Search(text));

    // A new pattern takes effect at once as well.
    regex.setSearchPattern("GAME");
    const Ref<RegExMatch> match = regex.Search(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->SubExpressionString(0), "GAME");
    // A pattern without groups reports only group 0.
    EXPECT_EQ(match->SubExpressionCount(), 1);
}

TEST(RegEx, GroupsOutsideTheMatchAreEmpty)
{
    RegEx regex;
    // Over "xb", group 1 takes no part and group 3 does not exist. Both give "" and npos, as does
    // index -1.
    regex.setSearchPattern("(a)|(b)");
    const Ref<RegExMatch> match = regex.Search("xb");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->SubExpressionCount(), 3);
    EXPECT_EQ(match->SubExpressionString(1), "");
    EXPECT_EQ(match->SubExpressionStart(1), std::string::npos);
    EXPECT_EQ(match->SubExpressionString(2), "b");
    EXPECT_EQ(match->SubExpressionStart(2), 1u);
    EXPECT_EQ(match->SubExpressionString(3), "");
    EXPECT_EQ(match->SubExpressionString(-1), "");
    EXPECT_EQ(match->SubExpressionStart(3), std::string::npos);
}

TEST(RegEx, EmptyMatchesAdvanceAsInPerl)
{
    struct Case {
        const char* pattern;
        const char* text;
        const char* replaced;
    };
    // Expected results are Perl's s/pattern/-/g.
    const Case cases[] = {
        { "x*", "axxb", "-a--b-" },
        { "x*", "abc", "-a-b-c-" },
        { "", "abc", "-a-b-c-" },
        { "", "", "-" },
        { "a??", "abc", "---b-c-" },
        { "a|", "axxb", "--x-x-b-" },
        { "\\b", "abc", "-abc-" },
        { "\\b", "", "" },
    };
    // Trace for "x*" over "axxb": empty match at 0 gives "-", 'a' is copied, "xx" at 1 gives "-",
    // empty at 3 gives "-", 'b' is copied, empty at 4 gives "-". The result is "-a--b-".
    for (const auto& c : cases) {
        RegEx regex;
        regex.setSearchPattern(c.pattern);
        regex.setReplacementPattern("-");
        regex.Options()->setReplaceAllMatches(true);
        EXPECT_EQ(regex.Replace(c.text), c.replaced) << c.pattern << " over " << c.text;
    }
}

TEST(RegEx, InvalidPatternRaises)
{
    // Each pattern fails to compile. setSearchPattern accepts it, and the error surfaces from
    // Search and Replace alike.
    for (const char* pattern : { "(", "[a-", "a{2,1}", "(?<n>a)(?<n>b)", "(*UTF)a" }) {
        RegEx regex;
        regex.setSearchPattern(pattern);
        EXPECT_THROW(regex.Search("a"), RegExException) << pattern;
        EXPECT_THROW(regex.Replace("a"), RegExException) << pattern;
    }
    RegEx regex;
    regex.setSearchPattern("(");
    try {
        regex.Search("a");
        FAIL() << "no failure raised";
    } catch (const RegExException& failure) {
        // The message quotes the rejected pattern.
        EXPECT_NE(std::string(failure.what()).find("\"(\""), std::string::npos) << failure.what();
    }
    // The object stays usable with a valid pattern.
    regex.setSearchPattern("a");
    // A failed pattern leaves the object usable; the next valid pattern takes over.
    EXPECT_TRUE(regex.Search("a"));
}

TEST(RegEx, RunawaySearchRaisesInsteadOfHanging)
{
    // Nested repeats over a run that cannot end in a match: the number of
    // ways to split the run doubles with each letter.
    const std::string text = std::string(40, 'a') + "!";
    // Both single and replace-all modes must stop rather than run on.
    for (const bool all : { false, true }) {
        RegEx regex;
        regex.setSearchPattern("(a+)+$");
        regex.Options()->setReplaceAllMatches(all);
        // With 40 letters the splits number on the order of 2^40, so the search hits a limit and
        // raises instead of finishing.
        EXPECT_THROW(regex.Search(text), RegExException);
        EXPECT_THROW(regex.Replace(text), RegExException);
    }
    RegEx regex;
    regex.setSearchPattern("(a+)+$");
    try {
        regex.Search(text);
        FAIL() << "no failure raised";
    } catch (const RegExException& failure) {
        // The message says a limit was reached.
        EXPECT_NE(std::string(failure.what()).find("limit"), std::string::npos) << failure.what();
    }
}

TEST(RegEx, LargeTexts)
{
    // Ten megabytes between the element's start and its end: the lazy run
    // of both patterns, and a group repeated per byte, which keeps a
    // backtracking frame per byte on the JIT stack. Without JIT that last
    // search needs more memory than the interpreter is allowed, and fails.
    uint32_t jit = 0;
    // pcre2_config_8 sets jit to 1 when JIT support is built in; the third pattern is tried only
    // then.
    pcre2_config_8(PCRE2_CONFIG_JIT, &jit);
    // That is 10,485,760 bytes between "/exes/" and ".exe".
    const std::string filler(10 * 1024 * 1024, 'x');
    const std::string text = "<dict>\n<string>/exes/" + filler + ".exe</string>\n</dict>";
    std::vector<std::string> patterns = { kLoosePattern, kPattern };
    if (jit)
        patterns.push_back(R"((\<string\>\/exes\/)((?:.|\n)*?)(\.exe)(\<\/string\>))");
    for (const std::string& pattern : patterns) {
        SCOPED_TRACE(pattern);
        RegEx regex;
        regex.setSearchPattern(pattern);
        const Ref<RegExMatch> match = regex.Search(text);
        ASSERT_TRUE(match);
        // Group 2 holds the whole filler.
        EXPECT_EQ(match->SubExpressionString(2).size(), filler.size());
        EXPECT_EQ(rewrite(pattern, text, "a.exe"), "<dict>\n<string>/exes/a.exe</string>\n</dict>");
    }
}

TEST(RegEx, LookupRegistersTheClass)
{
    const ClassRecord& record = RegEx::Lookup();
    // The record is registered under the plain name "RegEx" with Object as an ancestor.
    EXPECT_EQ(record.name(), "RegEx");
    EXPECT_EQ(RuntimeFindClass("RegEx"), &record);
    EXPECT_TRUE(record.inheritsFrom(Object::Lookup()));
    // RuntimeNewObject builds through the registered factory, and the cast confirms it made a
    // RegEx.
    const Ref<RegEx> regex = RuntimeCheckCast<RegEx>(RuntimeNewObject(record));
    ASSERT_TRUE(regex);
    // A new object starts with both options off: case-insensitive, first match only.
    EXPECT_FALSE(regex->Options()->CaseSensitive());
    EXPECT_FALSE(regex->Options()->ReplaceAllMatches());
}

} // namespace
