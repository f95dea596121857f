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
