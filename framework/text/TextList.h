#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// An append-only list of texts kept end to end in one buffer. A folder of a
// hundred thousand names, or a list of as many rows, then costs two growing
// blocks of memory instead of one allocation per text: no allocation per
// text while it fills, and less than half the memory for names of the
// length of a file's. A text may hold any bytes, NUL included.
class TextList {
public:
    void append(std::string_view text)
    {
        m_bytes.append(text);
        m_ends.push_back(m_bytes.size());
    }

    void clear()
    {
        m_bytes.clear();
        m_ends.clear();
    }

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }

    // The text at `index` (from 0), valid until the next append.
    std::string_view operator[](std::size_t index) const
    {
        const std::size_t begin = index ? m_ends[index - 1] : 0;
        return std::string_view(m_bytes).substr(begin, m_ends[index] - begin);
    }

private:
    std::string m_bytes;
    std::vector<std::size_t> m_ends;
};
