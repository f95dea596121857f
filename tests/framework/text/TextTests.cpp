#include "framework/text/Text.h"
#include "framework/text/TextList.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
        // The last bytes alone do not tell the characters when one of them
        // belongs to a longer sequence.
        { "caf\xC3\xA9xe", 3, "\xC3\xA9xe" },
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
        { "\xE6.exe", 4, ".exe" }, // a lead byte never takes an ASCII byte in
        { "\xE6.exe", 5, "\xE6.exe" },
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
        { "back\\slash", true, false, "back\\\\slash" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.validUtf8) << c.visible;
        EXPECT_EQ(HasControlCharacter(c.text), c.control) << c.visible;
        EXPECT_EQ(VisibleText(c.text), c.visible);
    }
}

TEST(TextChecks, FirstCharacterOutsideXmlFollowsTheCharProduction)
{
    struct Case {
        std::string text;
        std::optional<char32_t> outside;
        const char* why;
    };
    const Case cases[] = {
        { "game.exe", std::nullopt, "plain" },
        { "caf\xC3\xA9.exe", std::nullopt, "Latin letter in UTF-8" },
        { "a\tb\nc\rd", std::nullopt, "the three whitespace controls Char allows" },
        { std::string("nu\0ll", 5), U'\0', "NUL" },
        { "c\x01z", U'\x01', "other C0 control" },
        { "\x7F", std::nullopt, "DEL is a Char in XML 1.0" },
        { "caf\xE9.exe", std::nullopt, "a Latin-1 byte is left to IsValidUtf8" },
        { "\xED\x9F\xBF", std::nullopt, "U+D7FF, last before the surrogates" },
        { "\xED\xA0\x80", std::nullopt, "an encoded surrogate is stray bytes, left to IsValidUtf8" },
        { "\xEE\x80\x80", std::nullopt, "U+E000" },
        { "\xEF\xBF\xBD", std::nullopt, "U+FFFD" },
        { "\xEF\xBF\xBE", char32_t(0xFFFE), "U+FFFE" },
        { "a\xEF\xBF\xBD\xEF\xBF\xBF"
          "b\xEF\xBF\xBE",
            char32_t(0xFFFF), "U+FFFF, the first of two" },
        { "caf\xE9 \x01", U'\x01', "a control after a stray byte" },
        { "\xF0\x90\x80\x80", std::nullopt, "U+10000" },
        { "\xF4\x8F\xBF\xBF", std::nullopt, "U+10FFFF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstCharacterOutsideXml(c.text), c.outside) << c.why;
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

// Each name beside the form it shows in. Invisible characters (format
// characters, line and paragraph separators, controls of either range,
// code points no character is assigned to) and stray bytes become escapes,
// and so does the backslash that begins every escape; letters of any
// script, emoji and combining marks stay. The joiners stay only where they
// change what is drawn.
struct ShownCase {
    std::string name;
    std::string shown;
};

const std::string LongA(60, 'A');
const std::string LongZ(60, 'Z');

const ShownCase ShownCases[] = {
    { "game.exe", "game.exe" }, { "game\u200B.exe", "game\\u{200B}.exe" }, // zero-width space
    { "gam\u2060e.exe", "gam\\u{2060}e.exe" }, // word joiner
    { "ga\u200Eme.exe", "ga\\u{200E}me.exe" }, // left-to-right mark
    { "ga\u200Fme.exe", "ga\\u{200F}me.exe" }, // right-to-left mark
    { "\u202Agame.exe", "\\u{202A}game.exe" }, // left-to-right embedding
    { "\u202Bgame.exe", "\\u{202B}game.exe" }, // right-to-left embedding
    { "game\u202C.exe", "game\\u{202C}.exe" }, // pop directional formatting
    { "game\u202D.exe", "game\\u{202D}.exe" }, // left-to-right override
    { "game\u202E\u202C.exe", "game\\u{202E}\\u{202C}.exe" }, // right-to-left override
    { "evil\u202Eexe.scr", "evil\\u{202E}exe.scr" }, { "game\u2066.exe", "game\\u{2066}.exe" }, // left-to-right isolate
    { "game\u2067.exe", "game\\u{2067}.exe" }, // right-to-left isolate
    { "game\u2068.exe", "game\\u{2068}.exe" }, // first strong isolate
    { "game\u2069.exe", "game\\u{2069}.exe" }, // pop directional isolate
    { "\uFEFFgame.exe", "\\u{FEFF}game.exe" }, // byte-order mark
    { "ga\u00ADme.exe", "ga\\u{00AD}me.exe" }, // soft hyphen
    { "ga\u2061me.exe", "ga\\u{2061}me.exe" }, // function application
    { "game\U000E0001.exe", "game\\u{E0001}.exe" }, // language tag
    { "game\u0085.exe", "game\\u{0085}.exe" }, // next line, a C1 control
    { "game\u2028.exe", "game\\u{2028}.exe" }, // line separator
    { "game\u2029.exe", "game\\u{2029}.exe" }, // paragraph separator
    { "game\u3164.exe", "game\\u{3164}.exe" }, // Hangul filler, a blank letter
    { "game\xCD\xB8.exe", "game\\u{0378}.exe" }, // unassigned
    { "game\xEF\xBF\xBF.exe", "game\\u{FFFF}.exe" }, // a noncharacter
    { std::string("game\0.exe", 9), "game\\0.exe" }, { "game\x01.exe", "game\\x01.exe" },
    // A backslash sequence typed into a name, beside the byte it spells.
    { "\\xE9.exe", "\\\\xE9.exe" }, { "\xE9.exe", "\\xE9.exe" }, { "\\u{200B}.exe", "\\\\u{200B}.exe" },
    { "\\\\.exe", "\\\\\\\\.exe" }, { "\\0.exe", "\\\\0.exe" }, { "caf\xE9.exe", "caf\\xE9.exe" }, // Latin-1
    { "caf\xC3\xA9.exe", "caf\xC3\xA9.exe" }, // the same in UTF-8
    { "cafe\xCC\x81.exe", "cafe\xCC\x81.exe" }, // a combining acute accent
    { "\xE6\x97\xA5\xE6\x9C\xAC.exe", "\xE6\x97\xA5\xE6\x9C\xAC.exe" }, // 日本
    { "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.exe", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.exe" }, // Hebrew
    { LongA + "-version-1-" + LongZ + ".exe", LongA + "-version-1-" + LongZ + ".exe" },
    { LongA + "-version-2-" + LongZ + ".exe", LongA + "-version-2-" + LongZ + ".exe" },
    // Joiners that do visible work: an emoji sequence (a family; a heart on
    // fire after an emoji presentation selector; a skin tone), a Devanagari
    // half form, a Persian word, the flag of England.
    { "\U0001F468\u200D\U0001F469\u200D\U0001F467.exe", "\U0001F468\u200D\U0001F469\u200D\U0001F467.exe" },
    { "\u2764\uFE0F\u200D\U0001F525.exe", "\u2764\uFE0F\u200D\U0001F525.exe" },
    { "\U0001F44D\U0001F3FD\u200D\U0001F525.exe", "\U0001F44D\U0001F3FD\u200D\U0001F525.exe" },
    { "\u0915\u094D\u200D\u0937.exe", "\u0915\u094D\u200D\u0937.exe" },
    { "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.exe", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.exe" },
    { "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F.exe",
        "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F.exe" },
    // The same joiners where they do none.
    { "ga\u200Dme.exe", "ga\\u{200D}me.exe" }, { "ga\u200Cme.exe", "ga\\u{200C}me.exe" },
    { "\u200Dgame.exe", "\\u{200D}game.exe" }, { "game.exe\u200D", "game.exe\\u{200D}" },
    { "game\u200D.exe", "game\\u{200D}.exe" },
    { "\u0915\u094D\u200D.exe", "\u0915\u094D\\u{200D}.exe" }, // beside a dot
    { "\u200D\u0937.exe", "\\u{200D}\u0937.exe" }, // at the start
    { "\u0915\u200Dx.exe", "\u0915\\u{200D}x.exe" }, // between two scripts
    { "\U0001F468\u200Dx.exe", "\U0001F468\\u{200D}x.exe" }, // after an emoji, before a letter
    { "x\U000E0067\U000E007F.exe", "x\\u{E0067}\\u{E007F}.exe" }, // tags with no flag
    { "\U0001F3F4\U000E0067.exe", "\U0001F3F4\\u{E0067}.exe" }, // a tag run left open
};

TEST(ShownNames, InvisibleCharactersStrayBytesAndBackslashesShowAsEscapes)
{
    for (const ShownCase& c : ShownCases) {
        EXPECT_EQ(VisibleText(c.name), c.shown) << c.shown;
        EXPECT_TRUE(IsValidUtf8(VisibleText(c.name))) << c.shown;
    }
}

TEST(ShownNames, NoTwoNamesOfTheTableShowAlike)
{
    std::map<std::string, std::string> nameByShown;
    for (const ShownCase& c : ShownCases) {
        const auto [at, inserted] = nameByShown.emplace(VisibleText(c.name), c.name);
        EXPECT_TRUE(inserted || at->second == c.name) << "shown alike: " << c.shown;
        // Messages show the same, shortening only what is over long.
        if (c.name.size() <= kLongestShownName) {
            EXPECT_EQ(ShownName(c.name), VisibleText(c.name));
        }
    }
}

// Every string of up to four pieces, made of the pieces an escape is made
// of and of the characters and bytes it stands for: no two different byte
// strings among them show alike. Pieces can join into the same bytes in two
// ways (a lead byte and a continuation byte make é); those are one name.
TEST(ShownNames, DifferentBytesNeverShowAlike)
{
    const std::vector<std::string> pieces = { "\\", "x", "E9", "u{", "200D}", "\xE9", "\xC3", "\xA9", "\u200D",
        std::string(1, '\0'), "0", "\u0915\u094D", "\U0001F468", "e" };
    std::map<std::string, std::string> nameByShown;
    std::vector<std::string> names = { "" };
    std::set<std::string> seen;
    for (int length = 0; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& name : names) {
            if (seen.insert(name).second) {
                const auto [at, inserted] = nameByShown.emplace(VisibleText(name), name);
                ASSERT_TRUE(inserted || at->second == name) << "shown alike: " << VisibleText(name);
            }
            if (length < 4)
                for (const std::string& piece : pieces)
                    longer.push_back(name + piece);
        }
        names = std::move(longer);
    }
    EXPECT_GT(nameByShown.size(), 30000u);
}

} // namespace

TEST(TextList, KeepsEveryTextWholeAndInOrder)
{
    // Texts lie end to end in one buffer: empty ones, and ones that hold NUL
    // or a line end, must still come back exactly as they went in.
    const std::string texts[] = { "a.exe", "", std::string("a\0b.exe", 7), "\n", "", "game.exe" };
    TextList list;
    for (const std::string& text : texts)
        list.append(text);
    ASSERT_EQ(list.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(list[i], texts[i]) << i;
    list.clear();
    EXPECT_TRUE(list.empty());
}
