#pragma once

#include "framework/runtime/Object.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Options of a RegEx. Searches ignore letter case unless CaseSensitive is
// set; ReplaceAllMatches makes Replace treat every match, not only the first.
class RegExOptions : public Object {
public:
    bool CaseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool on) { m_caseSensitive = on; }
    bool ReplaceAllMatches() const { return m_replaceAllMatches; }
    void setReplaceAllMatches(bool on) { m_replaceAllMatches = on; }

private:
    bool m_caseSensitive = false;
    bool m_replaceAllMatches = false;
};

// One match: the whole match is group 0, then the groups by their opening
// parentheses. Offsets are byte offsets into the searched text.
class RegExMatch : public Object {
public:
    struct Group {
        bool matched = false;
        std::size_t start = 0;
        std::string text;
    };
    explicit RegExMatch(std::vector<Group> groups);

    int SubExpressionCount() const { return static_cast<int>(m_groups.size()); }
    // The text group `index` matched; "" for a group that took part in no
    // match or does not exist.
    std::string SubExpressionString(int index) const;
    // The byte offset where group `index` begins; std::string::npos for a
    // group that took part in no match or does not exist.
    std::size_t SubExpressionStart(int index) const;

private:
    std::vector<Group> m_groups;
};

// A regular expression on PCRE2 (with JIT), matching bytes: the text is not
// decoded, so everything outside the matches round-trips exactly. The
// replacement text is inserted literally: "$1", "\1" and "&" mean nothing.
// A pattern that does not compile, or a search that reaches the match limit,
// raises RegExException; it is never taken for "no match".
class RegEx : public Object {
public:
    RegEx();
    ~RegEx() override;

    static const ClassRecord& Lookup();

    const std::string& SearchPattern() const { return m_searchPattern; }
    void setSearchPattern(const std::string& pattern);
    const std::string& ReplacementPattern() const { return m_replacementPattern; }
    void setReplacementPattern(const std::string& replacement);
    Ref<RegExOptions> Options() const { return m_options; }

    // The first match in the text, or none.
    Ref<RegExMatch> Search(std::string_view target);
    // The text with the first match (or, with ReplaceAllMatches, every
    // match, each sought from the end of the one before) replaced by the
    // replacement text.
    std::string Replace(std::string_view target);

private:
    struct Compiled;
    Compiled& compiled();

    std::string m_searchPattern;
    std::string m_replacementPattern;
    Ref<RegExOptions> m_options;
    struct CompiledDeleter {
        void operator()(Compiled*) const;
    };
    std::unique_ptr<Compiled, CompiledDeleter> m_compiled;
};
