#pragma once

// The local files that a drag names. A drag names its files as URIs in a
// "text/uri-list", and a file's name is any bytes, which need not be UTF-8:
// the path is taken from the URI's own bytes, percent-decoded to the exact
// bytes of the name, so that a name in Latin-1 reaches its own file and not
// another whose name a text type would make of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The URIs of a "text/uri-list", in their order: lines end in CRLF (a bare
// LF is taken too), blanks around a URI are dropped, and empty lines and
// comment lines (starting with "#") are left out.
std::vector<std::string_view> UrisInList(std::string_view list);

// The path of the local file that `uri` names, as the exact bytes of its
// name, or none when the URI names no file of this machine. A local file is
// "file:///PATH", "file://localhost/PATH" or "file://HOST/PATH" with this
// machine's host name (scheme and host in any letter case), or "file:/PATH".
// None for another scheme or host, a query or fragment, a malformed escape,
// an escape that decodes to "/" or NUL, which no file name can hold, or a
// "." or ".." entry.
std::optional<std::string> LocalFilePathFromUri(std::string_view uri);
