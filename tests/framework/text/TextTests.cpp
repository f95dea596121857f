#include "framework/text/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct EqualsCase {
    const char* a;
    const char* b;
    bool equal;
};

TEST(TextEquals, IgnoresLetterCaseAndNothingElse)
{
    const EqualsCase cases[] = {
        { "", "", true }, { "", " ", false }, { "game.exe", "GAME.EXE", true }, { ".exe", ".eXe", true },
        { "Select executable", "select EXECUTABLE", true }, { "Select executable", "Select executable ", false },
        { "a.exe", "a.ex", false }, { "\xC3\x89", "\xC3\xA9", true }, // É and é
        { "\xC3\x89T\xC3\x89.exe", "\xC3\xA9t\xC3\xA9.EXE", true }, { "\xC3\x89", "E", false },
        { "\xCF\x82", "\xCE\xA3", true }, // final sigma folds like capital sigma
        { "\xE2\x84\xAA", "k", true }, // KELVIN SIGN folds to k, of another length in bytes
        { "Stra\xC3\x9F"
          "e",
            "STRASSE", false }, // simple folding keeps ß one letter
        { "\xD0\x96", "\xD0\xB6", true }, // Ж and ж
        { "[@]^", "{`}~", false }, // ASCII signs 32 apart are no letter pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextEquals(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(TextEquals(c.b, c.a), c.equal) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(TextEquals, InvalidBytesEqualOnlyThemselves)
{
    const EqualsCase cases[] = {
        { "a\xFF.exe", "A\xFF.EXE", true },
        { "\xFF", "\xFE", false },
        // Decoding through a lossy conversion would make both the same
        // replacement mark.
        { "\xFF", "\xEF\xBF\xBD", false },
        { "\xC3", "\xC3\x89", false },
        { "\xC0\x81", "\xC0\x81", true }, // an overlong form is two stray bytes
        { "\xC0\x81", "\x01", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextEquals(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(TextEquals(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
    EXPECT_FALSE(TextEquals(std::string("a\0b", 3), "a"));
    EXPECT_TRUE(TextEquals(std::string("a\0b", 3), std::string("A\0B", 3)));
}

struct RightCase {
    const char* text;
    int32_t n;
    const char* right;
};

TEST(Right, CountsCharactersFromTheEnd)
{
    const RightCase cases[] = {
        { "game.exe", 4, ".exe" },
        { ".exe", 4, ".exe" },
        { "exe", 4, "exe" },
        { "", 4, "" },
        { "game.exe", 0, "" },
        { "game.exe", -1, "" },
        { "game.exe", INT32_MIN, "" },
        { "game.exe", INT32_MAX, "game.exe" },
        { "setup.exe.bak", 4, ".bak" },
        { "\xE6\x97\xA5\xE6\x9C\xAC.exe", 5, "\xE6\x9C\xAC.exe" }, // 日本.exe
        { "\xF0\x9F\x98\x80.exe", 4, ".exe" },
        { "\xF0\x9F\x98\x80.exe", 5, "\xF0\x9F\x98\x80.exe" },
        { "caf\xC3\xA9", 1, "\xC3\xA9" },
        { "caf\xC3\xA9", 2, "f\xC3\xA9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Right(c.text, c.n), c.right) << '"' << c.text << "\" " << c.n;
}

TEST(Right, CountsEachInvalidByteAsOneCharacter)
{
    const RightCase cases[] = {
        { "a\xFF\xFE", 2, "\xFF\xFE" },
        { "a\xFF\xFE", 1, "\xFE" },
        { "\xE6\x97", 1, "\x97" }, // a sequence cut short is two stray bytes
        { "x\xE6\x97\xA5", 1, "\xE6\x97\xA5" },
        { "\xED\xA0\x80", 1, "\x80" }, // an encoded surrogate is not a character
        { "\xF4\x90\x80\x80", 2, "\x80\x80" }, // nor is a value above U+10FFFF
        { "\x80\xC3\xA9", 1, "\xC3\xA9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Right(c.text, c.n), c.right) << c.text << ' ' << c.n;
    EXPECT_EQ(Right(std::string("a\0b.exe", 7), 6), std::string("\0b.exe", 6));
}

TEST(TextChecks, Utf8ControlCharactersAndVisibleEscapes)
{
    struct Case {
        std::string text;
        bool validUtf8;
        bool control;
        std::string visible;
    };
    const Case cases[] = {
        { "game.exe", true, false, "game.exe" },
        { "", true, false, "" },
        { "caf\xC3\xA9 \xE6\x97\xA5.exe", true, false, "caf\xC3\xA9 \xE6\x97\xA5.exe" },
        { std::string("nu\0ll", 5), true, true, "nu\\0ll" },
        { "c\x01z.exe", true, true, "c\\x01z.exe" },
        { "a\tb\nc\rd\fe\x7F", true, true, "a\\tb\\nc\\rd\\x0Ce\\x7F" },
        { "bad\xFF.exe", false, false, "bad\\xFF.exe" },
        { "\xE6\x97", false, false, "\\xE6\\x97" }, // cut short
        { "\xED\xA0\x80", false, false, "\\xED\\xA0\\x80" }, // an encoded surrogate
        { "\xC0\xAF", false, false, "\\xC0\\xAF" }, // an overlong "/"
        { "back\\slash", true, false, "back\\slash" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.validUtf8) << c.visible;
        EXPECT_EQ(HasControlCharacter(c.text), c.control) << c.visible;
        EXPECT_EQ(VisibleText(c.text), c.visible);
    }
}

TEST(TextChecks, XmlTextFollowsTheCharProduction)
{
    struct Case {
        std::string text;
        bool xml;
        const char* why;
    };
    const Case cases[] = {
        { "game.exe", true, "plain" },
        { "caf\xC3\xA9.exe", true, "Latin letter in UTF-8" },
        { "a\tb\nc\rd", true, "the three whitespace controls Char allows" },
        { std::string("nu\0ll", 5), false, "NUL" },
        { "c\x01z", false, "other C0 control" },
        { "\x7F", true, "DEL is a Char in XML 1.0" },
        { "caf\xE9.exe", false, "Latin-1 byte" },
        { "\xED\x9F\xBF", true, "U+D7FF, last before the surrogates" },
        { "\xED\xA0\x80", false, "an encoded surrogate" },
        { "\xEE\x80\x80", true, "U+E000" },
        { "\xEF\xBF\xBD", true, "U+FFFD" },
        { "\xEF\xBF\xBE", false, "U+FFFE" },
        { "\xEF\xBF\xBF", false, "U+FFFF" },
        { "\xF0\x90\x80\x80", true, "U+10000" },
        { "\xF4\x8F\xBF\xBF", true, "U+10FFFF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsXmlText(c.text), c.xml) << c.why;
    EXPECT_EQ(FirstCharacterOutsideXml("a\xEF\xBF\xBD\xEF\xBF\xBF"
                                       "b\xEF\xBF\xBE"),
        char32_t(0xFFFF));
    EXPECT_EQ(FirstCharacterOutsideXml("caf\xE9 \x01"), char32_t(0x01));
    EXPECT_EQ(FirstCharacterOutsideXml("caf\xE9.exe"), std::nullopt);
}

TEST(TextChecks, ShownNamesAreEscapedAndShortenedInTheMiddle)
{
    EXPECT_EQ(QuotedName("a.exe"), "\u201Ca.exe\u201D");
    EXPECT_EQ(QuotedName(std::string("n\0\xFF.exe", 7)), "\u201Cn\\0\\xFF.exe\u201D");

    const std::string exact(kLongestShownName, 'a');
    EXPECT_EQ(ShownName(exact), exact);

    // 4,096 characters, two bytes each: the head and the tail are kept whole.
    std::string longName;
    for (int i = 0; i < 4092; ++i)
        longName += "\xC3\xA9";
    longName += ".exe";
    const std::string shown = ShownName(longName);
    const std::string ellipsis = "\u2026";
    ASSERT_NE(shown.find(ellipsis), std::string::npos);
    EXPECT_TRUE(IsValidUtf8(shown));
    EXPECT_EQ(shown.size(), (kLongestShownName - 1) * 2 - 4 + ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - 4), ".exe");

    // Escapes count as one character each and are never cut in two.
    const std::string controls(300, '\x01');
    const std::string shownControls = ShownName(controls);
    const std::string head = shownControls.substr(0, shownControls.find(ellipsis));
    EXPECT_EQ(head.size() % 4, 0u);
    EXPECT_EQ(head.size() / 4, (kLongestShownName - 1) / 2);

    // In a path only the overlong entry gives way.
    const std::string folder = "/a deep/folder/" + std::string(150, 'f');
    const std::string path = folder + "/" + std::string(kLongestShownName, 'n');
    const std::string shownPath = ShownName(path);
    EXPECT_EQ(shownPath.substr(0, 15), "/a deep/folder/");
    EXPECT_EQ(shownPath.substr(shownPath.size() - kLongestShownName - 1), "/" + std::string(kLongestShownName, 'n'));
    EXPECT_EQ(shownPath.size(), path.size() - 150 + kLongestShownName - 1 + ellipsis.size());
}

} // namespace
