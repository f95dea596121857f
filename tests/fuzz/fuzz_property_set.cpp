// Feeds arbitrary bytes to the design-time property-set decoder. Each input
// must either be refused with PropertySetException or decode completely: in
// the latter case encoding the entries again gives back the input, byte for
// byte except for the letter case of the names, so no byte was skipped, read
// twice or read past the end.

#include "ProgramPropertyTable.h"

#include "framework/runtime/Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

[[noreturn]] void fail(const char* what, std::size_t entry)
{
    std::fprintf(stderr, "property-set decoder: %s (entry %zu)\n", what, entry + 1);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const PropertyTable& table = ProgramPropertyTable();

    std::vector<PropertyEntry> entries;
    try {
        entries = DecodePropertySet(input, table);
    } catch (const PropertySetException&) {
        return 0;
    }

    std::size_t offset = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PropertyEntry& entry = entries[i];
        const PropertyTable::Property* property = table.find(entry.name);
        if (!property)
            fail("decoded a name the table does not have", i);
        if (property->type != TypeOf(entry.value))
            fail("decoded a value of another type than the table's", i);

        const std::string bytes = EncodePropertySet({ entry });
        if (offset + bytes.size() > input.size())
            fail("the entries encode to more bytes than the input holds", i);
        const std::string_view original = input.substr(offset, bytes.size());
        const std::size_t nameLength = entry.name.size();
        if (!equalIgnoringAsciiCase(original.substr(0, nameLength), std::string_view(bytes).substr(0, nameLength)))
            fail("the decoded name differs from the input's", i);
        if (original.substr(nameLength) != std::string_view(bytes).substr(nameLength))
            fail("the decoded value differs from the input's bytes", i);
        offset += bytes.size();
    }
    if (offset != input.size())
        fail("a successful decode left bytes unread", entries.size());
    return 0;
}
