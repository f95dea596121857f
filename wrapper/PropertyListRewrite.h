#pragma once

#include <optional>
#include <string>
#include <string_view>

// The element of the wrapper's property list that names its executable:
// `<string>/exes/NAME.exe</string>`. The name may hold no "<", so a match
// never runs past its own element into the next one.
inline constexpr const char* ExecutableElementPattern = "(\\<string\\>\\/exes\\/)([^<]*?)(\\.exe)(\\<\\/string\\>)";

// The property list's text with every executable element made to name
// `executableName` (escaped as XML text, so the wrapper reads back exactly
// that name); none when the text holds no such element. Everything outside
// the matches stays byte for byte.
std::optional<std::string> RewriteExecutableElements(std::string_view plist, std::string_view executableName);

// "&", "<" and ">" as XML character entities; every other byte unchanged.
std::string EscapeXmlText(std::string_view text);
