#include "framework/text/RegEx.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exceptions.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <utility>

namespace {

// Limits that turn a runaway search into a failure instead of a hang. The
// match limit bounds the work of one search (for JIT code it counts calls
// of its internal functions, for the interpreter its backtracking steps).
// A search that is linear in the text spends a few counts per byte: the
// property list's element pattern spends one for each byte its lazy run
// takes. So the limit is a base that a pattern with nested repeats over a
// few dozen bytes exceeds within a second, plus an allowance per byte of
// the text, so that a linear search completes however long the text is.
// The heap and depth limits bound the interpreter's memory when JIT is not
// available.
constexpr uint64_t kMatchLimitBase = 50'000'000;
constexpr uint64_t kMatchLimitPerByte = 16;
constexpr uint32_t kDepthLimit = 10'000'000;
constexpr uint32_t kHeapLimitKiB = 256 * 1024;

// JIT code keeps its backtracking frames on a stack of its own. PCRE2's
// default of 32 KiB runs out after a few thousand repeats of a group; a
// group repeated once per byte takes about 20 bytes of stack per byte, so a
// 10 MB property list needs some 200 MB. The stack grows on demand up to its
// maximum, which is reserved address space, not memory in use.
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 512 * 1024 * 1024;

// An empty text may come without any storage behind it; PCRE2 is always
// handed a real pointer, so that an empty text is searched like any other.
PCRE2_SPTR subjectOf(std::string_view target)
{
    static const char empty = '\0';
    return reinterpret_cast<PCRE2_SPTR>(target.data() ? target.data() : &empty);
}

std::string errorText(int code)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0)
        return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// The match limit for a search of `length` bytes. PCRE2 counts in 32 bits,
// so the limit stops growing there: that still lets a linear pattern run
// over some 268 MB, and the element pattern over 4 GB.
uint32_t matchLimitFor(std::size_t length)
{
    const uint64_t limit = kMatchLimitBase + kMatchLimitPerByte * static_cast<uint64_t>(length);
    return limit > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(limit);
}

} // namespace

struct RegEx::Compiled {
    std::string pattern;
    bool caseSensitive = false;
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    uint32_t captureCount = 0;

    ~Compiled()
    {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(matchContext);
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }

    // Runs one match from `start`. Returns false when there is none; any
    // other failure of PCRE2 (a limit reached, memory exhausted) raises, so
    // that an error is never taken for "no match".
    bool match(std::string_view target, std::size_t start, uint32_t options)
    {
        pcre2_set_match_limit(matchContext, matchLimitFor(target.size()));
        const int rc = pcre2_match(code, subjectOf(target), target.size(), start, options, matchData, matchContext);
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        if (rc < 0)
            throw RegExException("The search with the regular expression \"" + pattern
                + "\" could not be completed: " + errorText(rc) + ".");
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
        // \K inside a lookaround can report a match that starts after its
        // end or before the search's start; cutting such a match out of the
        // text would be meaningless, so it is refused.
        if (ovector[0] > ovector[1] || ovector[0] < start)
            throw RegExException("The regular expression \"" + pattern
                + "\" reported a match that does not fit the text (\\K in a lookaround).");
        return true;
    }

    std::size_t matchStart() const { return pcre2_get_ovector_pointer(matchData)[0]; }
    std::size_t matchEnd() const { return pcre2_get_ovector_pointer(matchData)[1]; }
};

void RegEx::CompiledDeleter::operator()(Compiled* compiled) const { delete compiled; }

RegExMatch::RegExMatch(std::vector<Group> groups)
    : m_groups(std::move(groups))
{
}

std::string RegExMatch::SubExpressionString(int index) const
{
    if (index < 0 || index >= SubExpressionCount())
        return {};
    return m_groups[static_cast<std::size_t>(index)].text;
}

std::size_t RegExMatch::SubExpressionStart(int index) const
{
    if (index < 0 || index >= SubExpressionCount() || !m_groups[static_cast<std::size_t>(index)].matched)
        return std::string::npos;
    return m_groups[static_cast<std::size_t>(index)].start;
}

RegEx::RegEx()
    : m_options(std::make_shared<RegExOptions>())
{
}

RegEx::~RegEx() = default;

const ClassRecord& RegEx::Lookup() { return RuntimeClassRecordFor<RegEx>("RegEx", Object::Lookup()); }

void RegEx::setSearchPattern(const std::string& pattern) { m_searchPattern = pattern; }

void RegEx::setReplacementPattern(const std::string& replacement) { m_replacementPattern = replacement; }

RegEx::Compiled& RegEx::compiled()
{
    // The options object is shared with the caller, who may switch the case
    // option at any time; so the check is made at every use.
    const bool caseSensitive = m_options->CaseSensitive();
    if (m_compiled && m_compiled->pattern == m_searchPattern && m_compiled->caseSensitive == caseSensitive)
        return *m_compiled;
    m_compiled.reset();

    std::unique_ptr<Compiled, CompiledDeleter> next(new Compiled);
    next->pattern = m_searchPattern;
    next->caseSensitive = caseSensitive;

    // Bytes, not characters: without UTF mode every byte is a character of
    // its own, so invalid UTF-8 can neither fail a search nor be altered.
    // NEVER_UTF also keeps a pattern from switching UTF mode on with (*UTF).
    uint32_t options = PCRE2_NEVER_UTF;
    if (!caseSensitive)
        options |= PCRE2_CASELESS;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    next->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(m_searchPattern.data()), m_searchPattern.size(), options,
        &errorCode, &errorOffset, nullptr);
    if (!next->code)
        throw RegExException("The regular expression \"" + m_searchPattern + "\" is not valid: " + errorText(errorCode)
            + " (at character " + std::to_string(errorOffset + 1) + ").");

    // Without JIT (a platform that has none, or memory refused) the
    // interpreter gives the same results, only more slowly.
    const bool jit = pcre2_jit_compile(next->code, PCRE2_JIT_COMPLETE) == 0;

    next->matchData = pcre2_match_data_create_from_pattern(next->code, nullptr);
    next->matchContext = pcre2_match_context_create(nullptr);
    if (!next->matchData || !next->matchContext)
        throw RegExException("There is not enough memory for the regular expression \"" + m_searchPattern + "\".");
    pcre2_set_depth_limit(next->matchContext, kDepthLimit);
    pcre2_set_heap_limit(next->matchContext, kHeapLimitKiB);
    if (jit) {
        next->jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        // Without a stack of its own the JIT code uses the default 32 KiB
        // one: still correct, and a deep search then fails with a clear
        // message rather than a crash.
        if (next->jitStack)
            pcre2_jit_stack_assign(next->matchContext, nullptr, next->jitStack);
    }
    pcre2_pattern_info(next->code, PCRE2_INFO_CAPTURECOUNT, &next->captureCount);

    m_compiled = std::move(next);
    return *m_compiled;
}

Ref<RegExMatch> RegEx::Search(std::string_view target)
{
    Compiled& c = compiled();
    if (!c.match(target, 0, 0))
        return nullptr;

    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(c.matchData);
    std::vector<RegExMatch::Group> groups(c.captureCount + 1);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const PCRE2_SIZE start = ovector[2 * i];
        const PCRE2_SIZE end = ovector[2 * i + 1];
        // A group that took no part in the match stays unmatched and empty.
        if (start == PCRE2_UNSET || end < start)
            continue;
        groups[i].matched = true;
        groups[i].start = start;
        groups[i].text.assign(target.substr(start, end - start));
    }
    return std::make_shared<RegExMatch>(std::move(groups));
}

std::string RegEx::Replace(std::string_view target)
{
    Compiled& c = compiled();
    const bool all = m_options->ReplaceAllMatches();

    std::string result;
    std::size_t pos = 0; // Everything before pos has been copied or replaced.
    uint32_t retry = 0;
    while (true) {
        if (!c.match(target, pos, retry)) {
            if (!retry)
                break;
            // The last match was empty and no longer one starts at the same
            // place: step over one byte so that the search moves on.
            if (pos >= target.size())
                break;
            result += target[pos++];
            retry = 0;
            continue;
        }
        const std::size_t start = c.matchStart();
        const std::size_t end = c.matchEnd();
        result.append(target.substr(pos, start - pos));
        result += m_replacementPattern;
        pos = end;
        if (!all)
            break;
        // After an empty match, look first for a longer match at the very
        // same place (as Perl does), and only then step on.
        retry = start == end ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    result.append(target.substr(pos));
    return result;
}
