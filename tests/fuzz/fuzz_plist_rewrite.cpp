// Feeds arbitrary text to the rewrite of the wrapper's property list and
// holds the result to a plain reading of the element pattern: the matches
// are found by hand, without a regular-expression engine, and the expected
// text is built from them. So a text without a match must come back as
// none, and a text with matches must change in those elements only, each
// becoming the first match's opening and closing tags around the escaped
// name.
//
// The first input byte picks the executable name from a small list of
// awkward ones; the rest is the property list's text.

#include "wrapper/PropertyListRewrite.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::array<std::string_view, 8> executableNames {
    "Game.exe",
    "GAME.EXE",
    "a$1\\1&<b>.exe",
    "two words.exe",
    "\xC3\xBC\xFF.exe",
    "x</string>.exe",
    "<string>/exes/y.exe</string>.exe",
    "",
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool matchesAt(std::string_view text, std::size_t at, std::string_view literal)
{
    if (at > text.size() || text.size() - at < literal.size())
        return false;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (lower(text[at + i]) != literal[i])
            return false;
    }
    return true;
}

std::size_t findIgnoringCase(std::string_view text, std::string_view literal, std::size_t from)
{
    for (std::size_t at = from; at + literal.size() <= text.size(); ++at) {
        if (matchesAt(text, at, literal))
            return at;
    }
    return std::string_view::npos;
}

struct Element {
    std::size_t start;
    std::size_t end;
};

// The matches of "(<string>/exes/)([^<]*?)(\.exe)(</string>)", caseless,
// each sought from the end of the one before. The name may hold no "<", so
// an element ends at the first "<" after its opening, which must be the
// start of the closing tag, with ".exe" just before it.
std::vector<Element> findElements(std::string_view text)
{
    constexpr std::string_view opening = "<string>/exes/";
    constexpr std::string_view suffix = ".exe";
    constexpr std::string_view closing = "</string>";
    std::vector<Element> elements;
    std::size_t from = 0;
    while (true) {
        const std::size_t start = findIgnoringCase(text, opening, from);
        if (start == std::string_view::npos)
            break;
        const std::size_t nameStart = start + opening.size();
        const std::size_t bracket = text.find('<', nameStart);
        if (bracket != std::string_view::npos && bracket >= nameStart + suffix.size()
            && matchesAt(text, bracket - suffix.size(), suffix) && matchesAt(text, bracket, closing)) {
            elements.push_back({ start, bracket + closing.size() });
            from = bracket + closing.size();
        } else {
            from = start + 1;
        }
    }
    return elements;
}

std::string escapeXml(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "property-list rewrite: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view name = executableNames[data[0] % executableNames.size()];
    const std::string_view plist(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (EscapeXmlText(name) != escapeXml(name))
        fail("the name is escaped otherwise than as XML text");

    const std::optional<std::string> rewritten = RewriteExecutableElements(plist, name);
    const std::vector<Element> elements = findElements(plist);

    if (elements.empty()) {
        if (rewritten)
            fail("a text without an executable element was rewritten");
        return 0;
    }
    if (!rewritten)
        fail("a text with an executable element was left alone");

    const Element& first = elements.front();
    const std::size_t closingLength = std::string_view("</string>").size();
    const std::string replacement = std::string(plist.substr(first.start, std::string_view("<string>/exes/").size()))
        + escapeXml(name) + std::string(plist.substr(first.end - closingLength, closingLength));
    std::string expected;
    std::size_t copied = 0;
    for (const Element& element : elements) {
        expected.append(plist.substr(copied, element.start - copied));
        expected += replacement;
        copied = element.end;
    }
    expected.append(plist.substr(copied));
    if (*rewritten != expected)
        fail("the text changed outside its executable elements, or an element was rewritten wrongly");
    return 0;
}
