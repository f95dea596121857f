/*
 * Keeps a process-wide list of file type registrations, each one a copy of a FileType's fields
 * taken when the type is converted to text. Any setter, and the destructor, first drops that copy,
 * so the list never holds stale fields, and the next conversion registers the type afresh.
 * FileTypeMatches searches the list by type name and then by extension at the end of a file name,
 * and RegisteredFileTypeCount reports how many entries it holds.
 */
#include "framework/files/FileType.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/text/Text.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Each entry copies the type's fields, so matching never reads the FileType itself; `owner` is
// used only to find the entry again when it is dropped.
struct Registration {
    const FileType* owner;
    std::string name;
    std::vector<std::string> extensions;
    std::string macType;
    std::string macCreator;
};

struct Registry {
    std::mutex mutex;
    std::vector<Registration> entries;
};

// Never destroyed, so that a file type released late in the process's
// shutdown still finds the registry it has to leave.
Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

// ".exe;.com" -> {".exe", ".com"}; blanks around an entry are dropped and a
// missing leading dot is supplied, so "exe" means ".exe".
std::vector<std::string> splitExtensions(const std::string& list)
{
    std::vector<std::string> result;
    size_t start = 0;
    // Using `<=` means the piece after the last ";" is still read. For example, "exe; .com;" gives
    // {".exe", ".com"}, and empty or all-blank pieces are skipped.
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        std::string item = list.substr(start, end - start);
        size_t first = item.find_first_not_of(' ');
        size_t last = item.find_last_not_of(' ');
        if (first != std::string::npos) {
            item = item.substr(first, last - first + 1);
            if (item.front() != '.')
                item.insert(item.begin(), '.');
            result.push_back(item);
        }
        start = end + 1;
    }
    return result;
}

// The number of characters (code points) of a UTF-8 text, counting each
// stray byte as one, as Right() does.
int32_t characterCount(std::string_view text)
{
    int32_t count = 0;
    // Each byte counts unless it is a continuation byte (10xxxxxx): ".exe" counts 4, and "é", two
    // bytes long, counts 1.
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

} // namespace

FileType::~FileType() { dropRegistration(); }

const ClassRecord& FileType::Lookup() { return RuntimeClassRecordFor<FileType>("FileType", Object::Lookup()); }

void FileType::setName(const std::string& name)
{
    dropRegistration();
    m_name = name;
}

void FileType::setExtensions(const std::string& extensions)
{
    dropRegistration();
    m_extensions = extensions;
}

void FileType::setMacType(const std::string& macType)
{
    dropRegistration();
    m_macType = macType;
}

void FileType::setMacCreator(const std::string& macCreator)
{
    dropRegistration();
    m_macCreator = macCreator;
}

std::string FileType::Operator_Convert()
{
    if (!m_registered) {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // The extension text is split once, here, and is not looked at again while matching.
        r.entries.push_back({ this, m_name, splitExtensions(m_extensions), m_macType, m_macCreator });
        m_registered = true;
    }
    return m_name;
}

void FileType::dropRegistration()
{
    if (!m_registered)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Every entry of this owner is erased, so the list never holds duplicates.
    std::erase_if(r.entries, [this](const Registration& entry) { return entry.owner == this; });
    m_registered = false;
}

bool FileTypeMatches(std::string_view typeName, std::string_view fileName)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const Registration& entry : r.entries) {
        // Several types may share a name; all of their entries are searched, and the first
        // extension that fits wins.
        if (!TextEquals(entry.name, typeName))
            continue;
        for (const std::string& extension : entry.extensions) {
            const int32_t length = characterCount(extension);
            // The length check keeps Right from being asked for more characters than the file name
            // holds. For "a.exe" and ".exe", the length is 4 and Right yields ".exe".
            if (characterCount(fileName) >= length && TextEquals(Right(fileName, length), extension))
                return true;
        }
    }
    return false;
}

int RegisteredFileTypeCount()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(r.entries.size());
}
