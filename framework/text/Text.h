#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text equality as the whole program uses it: letter case is ignored (Unicode
// simple case folding) and the empty text equals no text.
bool TextEquals(std::string_view a, std::string_view b);

// Equality that ignores the case of the ASCII letters A to Z alone, for names
// that are ASCII by definition (property names, host names, URI schemes).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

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

// True when the text can stand in an XML 1.0 document as character data:
// well-formed UTF-8 whose every character matches XML's Char production
// (#x9, #xA, #xD, #x20-#xD7FF, #xE000-#xFFFD, #x10000-#x10FFFF). So U+FFFE,
// U+FFFF, encoded surrogates and the other control characters are refused.
bool IsXmlText(std::string_view text);
// The first well-formed character of the text that XML's Char production
// leaves out (a control character, U+FFFE, U+FFFF), or none. Bytes that are
// not UTF-8 are passed over: IsValidUtf8 speaks of them.
std::optional<char32_t> FirstCharacterOutsideXml(std::string_view text);

// The longest name, in visible characters, that a message shows whole.
inline constexpr std::size_t kLongestShownName = 100;

// A name (or a path) as every text that the user sees shows it: its
// VisibleText, where a name (each entry of a path, on its own) longer than
// kLongestShownName characters keeps its beginning and its end with "…"
// between them, so that no message grows wider than the screen. An escape is
// never cut in two.
std::string ShownName(std::string_view name);
// ShownName between curly quotes: “game.exe”.
std::string QuotedName(std::string_view name);
