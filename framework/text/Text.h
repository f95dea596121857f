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

// A name (or any text) as the user is shown it, whole: the one way the
// program shows names, in list rows, messages and window titles alike.
// Whatever would not show, or would show like something else, becomes a
// visible escape: a control character ("\0", "\t", "\n", "\r", "\x01",
// "\x7F"), a byte that is not part of a well-formed UTF-8 sequence ("\xFF"),
// a character that draws nothing, such as a format character (zero-width
// space, direction marks, embeddings, overrides, isolates, the byte-order
// mark, the soft hyphen), a line or paragraph separator, a C1 control or an
// unassigned code point ("\u{200B}"), and the backslash itself ("\\"). So
// two different texts never show alike, and no name can reorder the text
// around it. Letters of every script, emoji and combining marks stay as they
// are; a zero-width joiner or non-joiner stays too where it changes what is
// drawn (inside an emoji sequence, or between two letters of a script that
// shapes with it).
std::string VisibleText(std::string_view text);
// True when VisibleText shows the text as it is because it holds printable
// ASCII alone, no backslash among it, as nearly every name does: a reader
// of many names can then take the bytes themselves for what is shown.
bool ShowsUnescaped(std::string_view text);

// The first well-formed character of the text that XML's Char production
// leaves out (a control character, U+FFFE, U+FFFF), or none. Bytes that are
// not UTF-8 are passed over: IsValidUtf8 speaks of them.
std::optional<char32_t> FirstCharacterOutsideXml(std::string_view text);

// The longest name, in visible characters, that a message shows whole.
inline constexpr std::size_t kLongestShownName = 100;

// A name (or a path) as a message shows it: its VisibleText, where a name
// (each entry of a path, on its own) longer than kLongestShownName characters
// keeps its beginning and its end with "…" between them, so that no message
// grows wider than the screen. An escape is never cut in two. List rows show
// the whole VisibleText instead: there the name is all the row says.
std::string ShownName(std::string_view name);
// ShownName between curly quotes: “game.exe”.
std::string QuotedName(std::string_view name);
