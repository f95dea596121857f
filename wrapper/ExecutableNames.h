#pragma once

#include <string>
#include <string_view>

// What keeps `name` out of the wrapper's property list, where an executable's
// name stands as XML text, said as the words that complete "The name … holds":
// "bytes that are not text (shown as \x escapes)", "a control character
// (shown as a \ escape)" or "the character U+FFFE"; "" when nothing does.
// Every character outside XML's own set is refused, and so is every control
// character, although XML takes a tab or a line end: neither belongs in the
// name of a file.
std::string PropertyListObstacle(std::string_view name);
