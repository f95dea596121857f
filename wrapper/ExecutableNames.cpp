#include "wrapper/ExecutableNames.h"

#include "framework/text/Text.h"

#include <cstdio>
#include <optional>

std::string PropertyListObstacle(std::string_view name)
{
    if (!IsValidUtf8(name))
        return "bytes that are not text (shown as \\x escapes)";
    if (HasControlCharacter(name))
        return "a control character (shown as a \\ escape)";
    // Such a character shows as nothing, or as an empty box, in the name
    // itself, so it is named by its code point.
    if (const std::optional<char32_t> outside = FirstCharacterOutsideXml(name)) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(*outside));
        return std::string("the character ") + shown;
    }
    return std::string();
}
