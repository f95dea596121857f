#include "framework/text/Text.h"

#include <QChar>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

// Decodes the UTF-8 sequence that starts at `pos`. Returns its length in
// bytes and stores its code point, or returns 0 when the bytes there are not
// a well-formed sequence (overlong forms, surrogates and values above
// U+10FFFF included). The caller then takes the single byte at `pos` as one
// character of its own, so that no text is ever rejected or altered.
std::size_t decodeAt(std::string_view text, std::size_t pos, char32_t& codePoint)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }

    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }

    if (text.size() - pos < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        // Only the first continuation byte has a narrowed range.
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

// The length of the character at `pos`: a well-formed sequence, or one byte.
// Plain ASCII, the common case in file names, is taken without decoding.
std::size_t characterLength(std::string_view text, std::size_t pos)
{
    if (static_cast<unsigned char>(text[pos]) < 0x80)
        return 1;
    char32_t ignored;
    const std::size_t length = decodeAt(text, pos, ignored);
    return length ? length : 1;
}

unsigned char asciiFolded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool TextEquals(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Plain ASCII, the common case, folds without a table: only A to Z
        // have other cases there.
        const auto ba = static_cast<unsigned char>(a[i]);
        const auto bb = static_cast<unsigned char>(b[j]);
        if (ba < 0x80 && bb < 0x80) {
            if (ba != bb && asciiFolded(ba) != asciiFolded(bb))
                return false;
            ++i;
            ++j;
            continue;
        }
        char32_t ca = 0;
        char32_t cb = 0;
        const std::size_t la = decodeAt(a, i, ca);
        const std::size_t lb = decodeAt(b, j, cb);
        if (!la || !lb) {
            // A byte that is not part of a character has no case: it equals
            // only the very same byte, never a character that merely decodes
            // to a replacement mark.
            if (la || lb || a[i] != b[j])
                return false;
            ++i;
            ++j;
            continue;
        }
        if (ca != cb && QChar::toCaseFolded(ca) != QChar::toCaseFolded(cb))
            return false;
        i += la;
        j += lb;
    }
    return i == a.size() && j == b.size();
}

std::string Right(std::string_view text, int32_t n)
{
    if (n <= 0)
        return {};

    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += characterLength(text, pos))
        ++count;
    if (count <= static_cast<std::size_t>(n))
        return std::string(text);

    // Characters are only well defined reading forwards (a stray
    // continuation byte belongs to no sequence), so skip the leading ones
    // rather than stepping back from the end.
    std::size_t pos = 0;
    for (std::size_t skip = count - static_cast<std::size_t>(n); skip > 0; --skip)
        pos += characterLength(text, pos);
    return std::string(text.substr(pos));
}

bool IsValidUtf8(std::string_view text)
{
    char32_t ignored;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = decodeAt(text, pos, ignored);
        if (!length)
            return false;
        pos += length;
    }
    return true;
}

bool HasControlCharacter(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

namespace {

// Walks the text one shown character at a time: a well-formed character as
// it is, or the escape that stands for a control character or a stray byte.
template <class Visit> void forEachShownCharacter(std::string_view text, Visit visit)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto escapedByte = [](unsigned char byte) {
        const char escape[] = { '\\', 'x', hex[byte >> 4], hex[byte & 0x0F] };
        return std::string(escape, sizeof escape);
    };
    char32_t codePoint;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = decodeAt(text, pos, codePoint);
        if (!length) {
            visit(escapedByte(static_cast<unsigned char>(text[pos])));
            ++pos;
            continue;
        }
        if (codePoint == 0)
            visit(std::string_view("\\0"));
        else if (codePoint == U'\t')
            visit(std::string_view("\\t"));
        else if (codePoint == U'\n')
            visit(std::string_view("\\n"));
        else if (codePoint == U'\r')
            visit(std::string_view("\\r"));
        else if (codePoint < 0x20 || codePoint == 0x7F)
            visit(escapedByte(static_cast<unsigned char>(codePoint)));
        else
            visit(text.substr(pos, length));
        pos += length;
    }
}

} // namespace

std::string VisibleText(std::string_view text)
{
    std::string visible;
    visible.reserve(text.size());
    forEachShownCharacter(text, [&](std::string_view shown) { visible.append(shown); });
    return visible;
}

std::optional<char32_t> FirstCharacterOutsideXml(std::string_view text)
{
    char32_t c;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = decodeAt(text, pos, c);
        if (!length) {
            ++pos;
            continue;
        }
        const bool isChar = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (!isChar)
            return c;
        pos += length;
    }
    return std::nullopt;
}

bool IsXmlText(std::string_view text) { return IsValidUtf8(text) && !FirstCharacterOutsideXml(text); }

std::string ShownName(std::string_view name)
{
    // Nearly every name is short plain text, and a list of many rows asks
    // for each of them: those are shown as they are without further ado.
    if (name.size() <= kLongestShownName && IsValidUtf8(name) && !HasControlCharacter(name))
        return std::string(name);
    std::vector<std::string> shown;
    forEachShownCharacter(name, [&](std::string_view character) { shown.emplace_back(character); });
    // Each entry of a path is shortened on its own, so that a deep path
    // keeps every folder's name whole and only an overlong entry gives way.
    // The end of an entry says most (its extension), so it keeps as much as
    // the beginning.
    const std::size_t head = (kLongestShownName - 1) / 2;
    const std::size_t tail = kLongestShownName - 1 - head;
    std::string text;
    text.reserve(name.size());
    for (std::size_t start = 0; start < shown.size();) {
        std::size_t end = start;
        while (end < shown.size() && shown[end] != "/")
            ++end;
        if (end - start <= kLongestShownName) {
            for (std::size_t i = start; i < end; ++i)
                text += shown[i];
        } else {
            for (std::size_t i = start; i < start + head; ++i)
                text += shown[i];
            text += "\u2026";
            for (std::size_t i = end - tail; i < end; ++i)
                text += shown[i];
        }
        if (end < shown.size())
            text += '/';
        start = end + 1;
    }
    return text;
}

std::string QuotedName(std::string_view name) { return "\u201C" + ShownName(name) + "\u201D"; }
