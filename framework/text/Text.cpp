#include "framework/text/Text.h"

#include <QChar>

#include <algorithm>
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
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiFolded(static_cast<unsigned char>(a[i])) != asciiFolded(static_cast<unsigned char>(b[i])))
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

    // An ASCII byte is always a character of its own, whatever comes before
    // it, so a text that ends in n of them ends in those n characters. That
    // is the common case (an extension), and it needs no walk from the start.
    const auto wanted = static_cast<std::size_t>(n);
    if (text.size() >= wanted) {
        const std::string_view tail = text.substr(text.size() - wanted);
        if (std::all_of(tail.begin(), tail.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::string(tail);
    }

    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += characterLength(text, pos))
        ++count;
    if (count <= wanted)
        return std::string(text);

    // Characters are only well defined reading forwards (a stray
    // continuation byte belongs to no sequence), so skip the leading ones
    // rather than stepping back from the end.
    std::size_t pos = 0;
    for (std::size_t skip = count - wanted; skip > 0; --skip)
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

// One character of a text as decoding finds it: a well-formed sequence, or a
// single byte that belongs to none (`stray`).
struct Unit {
    char32_t codePoint;
    std::size_t pos;
    std::size_t length;
    bool stray;
};

std::vector<Unit> decodeUnits(std::string_view text)
{
    std::vector<Unit> units;
    units.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = decodeAt(text, pos, codePoint);
        if (length) {
            units.push_back({ codePoint, pos, length, false });
            pos += length;
        } else {
            units.push_back({ static_cast<unsigned char>(text[pos]), pos, 1, true });
            ++pos;
        }
    }
    return units;
}

constexpr char32_t ZeroWidthNonJoiner = 0x200C;
constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t EmojiPresentation = 0xFE0F;
constexpr char32_t BlackFlag = 0x1F3F4;
constexpr char32_t CancelTag = 0xE007F;

bool isTag(char32_t c) { return c >= 0xE0020 && c < CancelTag; }
bool isEmojiModifier(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
bool isEmoji(char32_t c) { return c >= 0x80 && QChar::category(c) == QChar::Symbol_Other; }

// Scripts whose letters change shape, or join into conjuncts, around a
// zero-width joiner or non-joiner: the cursive scripts and the Brahmic ones.
bool shapesWithJoiners(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Arabic:
    case QChar::Script_Syriac:
    case QChar::Script_Nko:
    case QChar::Script_Mongolian:
    case QChar::Script_Mandaic:
    case QChar::Script_Manichaean:
    case QChar::Script_PsalterPahlavi:
    case QChar::Script_Adlam:
    case QChar::Script_HanifiRohingya:
    case QChar::Script_Sogdian:
    case QChar::Script_OldUyghur:
    case QChar::Script_Chorasmian:
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
    case QChar::Script_Limbu:
    case QChar::Script_Balinese:
    case QChar::Script_Javanese:
    case QChar::Script_Sundanese:
    case QChar::Script_Brahmi:
    case QChar::Script_Kaithi:
    case QChar::Script_Chakma:
    case QChar::Script_Sharada:
    case QChar::Script_Takri:
    case QChar::Script_Grantha:
    case QChar::Script_Khojki:
    case QChar::Script_Modi:
    case QChar::Script_Siddham:
    case QChar::Script_Tirhuta:
    case QChar::Script_Newa:
    case QChar::Script_TaiTham:
        return true;
    default:
        return false;
    }
}

bool isLetterOrMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return (category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing)
        || (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
}

// Whether the joiner or non-joiner at `i` changes what is drawn: inside an
// emoji sequence, or between two letters (or marks) of one script that
// shapes with it. Anywhere else it draws nothing, and two names would read
// the same.
bool joinerDoesVisibleWork(const std::vector<Unit>& units, std::size_t i)
{
    if (i == 0 || i + 1 >= units.size() || units[i - 1].stray || units[i + 1].stray)
        return false;
    const char32_t next = units[i + 1].codePoint;
    std::size_t before = i - 1;
    if (units[i].codePoint == ZeroWidthJoiner && isEmoji(next)) {
        // A skin tone or the emoji presentation selector may stand between
        // the emoji and the joiner.
        while (before > 0 && (units[before].codePoint == EmojiPresentation || isEmojiModifier(units[before].codePoint)))
            --before;
        return !units[before].stray && isEmoji(units[before].codePoint);
    }
    // Marks of no script of their own (Arabic vowel signs among them) take
    // the script of the letter they sit on.
    while (before > 0 && !units[before].stray && QChar::script(units[before].codePoint) == QChar::Script_Inherited)
        --before;
    if (units[before].stray)
        return false;
    const char32_t previous = units[before].codePoint;
    const QChar::Script script = QChar::script(previous);
    return shapesWithJoiners(script) && isLetterOrMark(previous) && isLetterOrMark(next)
        && QChar::script(next) == script;
}

// Whether the tag character at `i` belongs to an emoji tag sequence (a black
// flag, tags, a cancel tag: the flags of England, Scotland and Wales), which
// draws one flag. Anywhere else tags draw nothing.
bool tagDoesVisibleWork(const std::vector<Unit>& units, std::size_t i)
{
    const auto tagAt = [&](std::size_t j) { return !units[j].stray && isTag(units[j].codePoint); };
    std::size_t first = units[i].codePoint == CancelTag ? i : i + 1;
    while (first > 0 && tagAt(first - 1))
        --first;
    std::size_t end = i;
    while (end < units.size() && tagAt(end))
        ++end;
    // The run of tags units[first, end) must follow a black flag, hold at
    // least one tag and end on a cancel tag.
    return first > 0 && first < end && !units[first - 1].stray && units[first - 1].codePoint == BlackFlag
        && end < units.size() && !units[end].stray && units[end].codePoint == CancelTag;
}

// Characters that draw nothing, or nothing that tells them apart: format
// characters (joiners, direction marks, embeddings, overrides, isolates,
// the byte-order mark, the soft hyphen, tags…), controls of both ranges,
// line and paragraph separators, code points that no character is assigned
// to, and the Hangul fillers, letters that are drawn blank.
bool isInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0;
    }
}

// Walks the text one shown character at a time: a character as it is, or
// the escape that stands for it. Every escape begins with a backslash, and a
// backslash of the text is itself shown as one ("\\"), so what is shown
// reads back into exactly one text: two different texts never show alike.
//   \0 \t \n \r   those controls
//   \xNN          another control below U+0080 (NN below 80), or a byte that
//                 is not part of a well-formed UTF-8 sequence (NN 80 or more)
//   \u{NNNN}      an invisible character, by its code point (four to six
//                 hexadecimal digits)
//   \\            a backslash
template <class Visit> void forEachShownCharacter(std::string_view text, Visit visit)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto escapedByte = [](unsigned char byte) {
        const char escape[] = { '\\', 'x', hex[byte >> 4], hex[byte & 0x0F] };
        return std::string(escape, sizeof escape);
    };
    const auto escapedCodePoint = [](char32_t c) {
        std::string digits;
        for (; c || digits.size() < 4; c >>= 4)
            digits.insert(digits.begin(), hex[c & 0x0F]);
        return "\\u{" + digits + "}";
    };
    const std::vector<Unit> units = decodeUnits(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = units[i];
        const char32_t c = unit.codePoint;
        if (unit.stray)
            visit(escapedByte(static_cast<unsigned char>(c)));
        else if (c == '\\')
            visit(std::string_view("\\\\"));
        else if (c == 0)
            visit(std::string_view("\\0"));
        else if (c == U'\t')
            visit(std::string_view("\\t"));
        else if (c == U'\n')
            visit(std::string_view("\\n"));
        else if (c == U'\r')
            visit(std::string_view("\\r"));
        else if (c < 0x20 || c == 0x7F)
            visit(escapedByte(static_cast<unsigned char>(c)));
        else if (c < 0x80 || !isInvisible(c)
            || ((c == ZeroWidthJoiner || c == ZeroWidthNonJoiner) && joinerDoesVisibleWork(units, i))
            || ((isTag(c) || c == CancelTag) && tagDoesVisibleWork(units, i)))
            visit(text.substr(unit.pos, unit.length));
        else
            visit(escapedCodePoint(c));
    }
}

} // namespace

std::string VisibleText(std::string_view text)
{
    // Names are nearly always plain ASCII, and a list of many rows asks for
    // each of them: such a name is shown as it is, without decoding.
    if (ShowsUnescaped(text))
        return std::string(text);
    std::string visible;
    visible.reserve(text.size());
    forEachShownCharacter(text, [&](std::string_view shown) { visible.append(shown); });
    return visible;
}

bool ShowsUnescaped(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || byte == '\\')
            return false;
    }
    return true;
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

std::string ShownName(std::string_view name)
{
    // Nearly every name is short plain text: it is shown as it is.
    if (name.size() <= kLongestShownName && ShowsUnescaped(name))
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
