#include "wrapper/ExecutableNames.h"

#include "framework/text/Text.h"

#include <cstddef>
#include <cstdio>

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code point of one well-formed UTF-8 character, as "U+FFFE".
std::string codePointOf(std::string_view character)
{
    static constexpr unsigned char leadBits[] = { 0x7F, 0x1F, 0x0F, 0x07 };
    char32_t codePoint = static_cast<unsigned char>(character[0]) & leadBits[character.size() - 1];
    for (std::size_t i = 1; i < character.size(); ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    char shown[16];
    std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(codePoint));
    return shown;
}

} // namespace

std::string PropertyListObstacle(std::string_view name)
{
    if (!IsValidUtf8(name))
        return "bytes that are not text (shown as \\x escapes)";
    if (HasControlCharacter(name))
        return "a control character (shown as a \\ escape)";
    if (IsXmlText(name))
        return std::string();
    // The character is named by its code point: such characters show as
    // nothing, or as an empty box, in the name itself.
    for (std::size_t pos = 0; pos < name.size();) {
        std::size_t end = pos + 1;
        while (end < name.size() && isContinuationByte(name[end]))
            ++end;
        if (const std::string_view character = name.substr(pos, end - pos); !IsXmlText(character))
            return "the character " + codePointOf(character);
        pos = end;
    }
    return std::string();
}
