#include "wrapper/PropertyListRewrite.h"

#include "framework/runtime/Exceptions.h"
#include "framework/text/RegEx.h"

std::string EscapeXmlText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> RewriteExecutableElements(std::string_view plist, std::string_view executableName)
{
    // One expression per rewrite: nothing of an earlier search may carry over,
    // and the engine's defaults (caseless) apply to the search itself.
    RegEx regex;
    regex.setSearchPattern(ExecutableElementPattern);
    const Ref<RegExMatch> match = regex.Search(plist);
    if (!match)
        return std::nullopt;

    // The name goes in as XML text so that the wrapper reads back exactly the
    // listed name; the framework inserts the replacement literally, so "$1",
    // "\1" and digits in a name stay as they are.
    regex.setReplacementPattern(
        match->SubExpressionString(1) + EscapeXmlText(executableName) + match->SubExpressionString(4));
    // Every element is made to name the same executable, so the option is set
    // only now, for the replacement.
    Present(regex.Options(), "the options of the regular expression")->setReplaceAllMatches(true);
    return regex.Replace(plist);
}
