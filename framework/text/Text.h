#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text equality as the whole program uses it: letter case is ignored (Unicode
// simple case folding) and the empty text equals no text.
bool TextEquals(std::string_view a, std::string_view b);

// The last n characters (code points) of a UTF-8 text; the whole text when it
// is shorter; "" for n <= 0. Bytes that are not valid UTF-8 count as one
// character each.
std::string Right(std::string_view text, int32_t n);

// True when every byte of the text belongs to a well-formed UTF-8 sequence
// (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// True when the text holds a control character: U+0000 to U+001F or U+007F.
bool HasControlCharacter(std::string_view text);

// The text as a message can show it whole: control characters become visible
// escapes ("\0", "\t", "\n", "\x01", "\x7F") and so does each byte that is not
// part of a well-formed UTF-8 sequence ("\xFF"); a backslash stays as it is.
// Every other character is kept, so a NUL can never cut a message short.
std::string VisibleText(std::string_view text);
