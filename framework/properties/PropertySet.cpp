/*
 * Reads, writes and applies design-time property sets. The template readPropertySet walks the
 * bytes entry by entry, looks each name up in a PropertyTable and its base tables, reads the value
 * in the form that property's type gives, and hands it to a callback. DecodePropertySet collects
 * what the callback receives as entries, while RuntimeMassPropertySetter gathers every value first
 * and only then runs the setters. EncodePropertySet writes the same layout, and every failure is a
 * PropertySetException naming the entry's number, a printable form of its name and its starting
 * byte.
 */
#include "framework/properties/PropertySet.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"

#include <limits>
#include <utility>

namespace {

const char* typeName(PropertyType type)
{
    switch (type) {
    case PropertyType::Integer:
        return "Integer";
    case PropertyType::Boolean:
        return "Boolean";
    case PropertyType::String:
        return "String";
    case PropertyType::Color:
        return "Color";
    }
    // Reached only for a value outside the four enumerators, such as one made by a cast.
    return "unknown";
}

// A set may hold any bytes at all; a name quoted in a message is kept short
// and printable so that the message stays readable.
std::string printableName(std::string_view name)
{
    constexpr size_t longest = 40;
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string printable;
    // Only the first 40 bytes are shown, so a 45-byte name prints as 40 characters followed by
    // "...". Bytes outside printable ASCII become escapes: a line feed prints as \x0A.
    for (size_t i = 0; i < name.size() && i < longest; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The backslash is escaped too, so a name that literally holds "\x41" cannot be mistaken
        // for an escape.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            printable += static_cast<char>(byte);
        } else {
            printable += "\\x";
            printable += hexDigits[byte >> 4];
            printable += hexDigits[byte & 0x0F];
        }
    }
    if (name.size() > longest)
        printable += "...";
    return printable;
}

[[noreturn]] void raiseEntryFailure(size_t number, std::string_view name, size_t offset, const std::string& problem)
{
    // The message reads, for example, "entry 3 ("Caption") at byte 17 has no space after its
    // name", with the offset counted from the start of the set.
    throw PropertySetException("The design-time property set cannot be read: entry " + std::to_string(number) + " (\""
        + printableName(name) + "\") at byte " + std::to_string(offset) + " " + problem + ".");
}

void appendBigEndian32(std::string& bytes, uint32_t value)
{
    bytes += static_cast<char>((value >> 24) & 0xFF);
    bytes += static_cast<char>((value >> 16) & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
}

// The caller must ensure that at + 4 <= bytes.size(); every call here follows a passed need(4).
uint32_t readBigEndian32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Reads the set entry by entry and hands each value, with the property that
// takes it, to `use`. Every length is checked against what is left before a
// byte is read, so no input reads past the end of the set.
template <class Use> void readPropertySet(std::string_view set, const PropertyTable& table, Use&& use)
{
    size_t position = 0;
    // Entries are numbered from 1. The loop stops exactly when position reaches the end, so an
    // empty set calls `use` no times.
    for (size_t number = 1; position < set.size(); ++number) {
        const size_t entryStart = position;
        // A name ends at its first space, which is why EncodePropertySet refuses names that hold
        // one. With no space left, the rest of the set is reported as the name.
        const size_t space = set.find(' ', position);
        if (space == std::string_view::npos)
            raiseEntryFailure(number, set.substr(position), entryStart, "has no space after its name");
        const std::string_view name = set.substr(position, space - position);
        const PropertyTable::Property* property = table.find(name);
        if (!property)
            raiseEntryFailure(number, name, entryStart, "names a property this object does not have");
        position = space + 1;

        // Computed once, just after the space and before any value byte is read; need() and the
        // String check measure against it.
        const size_t remaining = set.size() - position;
        auto need = [&](size_t count) {
            if (remaining < count) {
                raiseEntryFailure(number, name, entryStart,
                    "is cut short: its " + std::string(typeName(property->type)) + " value needs "
                        + std::to_string(count) + " bytes, but only " + std::to_string(remaining) + " are left");
            }
        };

        PropertyValue value;
        switch (property->type) {
        case PropertyType::Integer:
            need(4);
            // In C++20 this conversion is modular, so the bytes FF FF FF FE give -2.
            value = static_cast<int32_t>(readBigEndian32(set, position));
            position += 4;
            break;
        case PropertyType::Boolean: {
            need(1);
            const auto byte = static_cast<unsigned char>(set[position]);
            // Any byte other than 0 or 1 is refused rather than read as true.
            if (byte > 1)
                raiseEntryFailure(number, name, entryStart,
                    "has the Boolean value " + std::to_string(byte) + ", which is neither 0 nor 1");
            value = byte == 1;
            position += 1;
            break;
        }
        case PropertyType::String: {
            need(4);
            const size_t length = readBigEndian32(set, position);
            // need(4) has passed, so remaining - 4 cannot wrap. The length is checked before
            // position advances, so a huge length cannot overflow the sum. For example, with 10
            // bytes remaining, a length of 7 exceeds the 6 left and is refused.
            if (length > remaining - 4)
                raiseEntryFailure(number, name, entryStart,
                    "is cut short: its String value of " + std::to_string(length) + " bytes has only "
                        + std::to_string(remaining - 4) + " bytes left");
            value = std::string(set.substr(position + 4, length));
            position += 4 + length;
            break;
        }
        case PropertyType::Color:
            need(3);
            value = Color { static_cast<uint8_t>(set[position]), static_cast<uint8_t>(set[position + 1]),
                static_cast<uint8_t>(set[position + 2]) };
            position += 3;
            break;
        }
        // The name passed on is the spelling found in the set, which may differ in case from the
        // table's.
        use(*property, name, std::move(value));
    }
}

} // namespace

// The cases follow the variant's alternative order (int32_t, bool, string, Color). A valueless
// variant, whose index is variant_npos, also falls to the default and reports Color.
PropertyType TypeOf(const PropertyValue& value)
{
    switch (value.index()) {
    case 0:
        return PropertyType::Integer;
    case 1:
        return PropertyType::Boolean;
    case 2:
        return PropertyType::String;
    default:
        return PropertyType::Color;
    }
}

// Only the pointer is kept, so the base table must outlive this one for find() to stay valid.
PropertyTable::PropertyTable(const PropertyTable* base)
    : m_base(base)
{
}

PropertyTable& PropertyTable::add(std::string name, PropertyType type, Setter setter)
{
    // A class that declares a name again takes the property over, also from
    // its base table, since the table's own entries are searched first.
    for (Property& property : m_properties) {
        if (EqualsIgnoringAsciiCase(property.name, name)) {
            // The replacement stays at the old entry's place in the vector and takes the new
            // spelling of the name.
            property = Property { std::move(name), type, std::move(setter) };
            return *this;
        }
    }
    m_properties.push_back(Property { std::move(name), type, std::move(setter) });
    return *this;
}

const PropertyTable::Property* PropertyTable::find(std::string_view name) const
{
    // Searches this table first and then each base in turn, so the first match, the most derived
    // declaration, wins.
    for (const PropertyTable* table = this; table; table = table->m_base) {
        for (const Property& property : table->m_properties) {
            if (EqualsIgnoringAsciiCase(property.name, name))
                return &property;
        }
    }
    return nullptr;
}

std::string EncodePropertySet(const std::vector<PropertyEntry>& entries)
{
    std::string bytes;
    // Entries are numbered from 1 in messages, as the reader numbers them.
    for (size_t i = 0; i < entries.size(); ++i) {
        const PropertyEntry& entry = entries[i];
        // A name with a space, or no name, would be read back as another entry.
        if (entry.name.empty() || entry.name.find(' ') != std::string::npos)
            throw PropertySetException("The property set cannot be written: entry " + std::to_string(i + 1)
                + " has the name \"" + printableName(entry.name) + "\", which is empty or holds a space.");
        bytes += entry.name;
        bytes += ' ';
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    // A negative value is written as its 32-bit pattern, so -2 becomes FF FF FF
                    // FE, which the reader turns back into -2.
                    appendBigEndian32(bytes, static_cast<uint32_t>(value));
                } else if constexpr (std::is_same_v<T, bool>) {
                    bytes += static_cast<char>(value ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // The length must fit the 4-byte prefix.
                    if (value.size() > std::numeric_limits<uint32_t>::max())
                        throw PropertySetException("The property set cannot be written: the text of entry "
                            + std::to_string(i + 1) + " (\"" + printableName(entry.name) + "\") is too long.");
                    // For example, a 2-byte text gets the prefix 00 00 00 02 and is followed by
                    // its bytes unchanged.
                    appendBigEndian32(bytes, static_cast<uint32_t>(value.size()));
                    bytes += value;
                } else {
                    bytes += static_cast<char>(value.red);
                    bytes += static_cast<char>(value.green);
                    bytes += static_cast<char>(value.blue);
                }
            },
            entry.value);
    }
    return bytes;
}

std::vector<PropertyEntry> DecodePropertySet(std::string_view set, const PropertyTable& table)
{
    std::vector<PropertyEntry> entries;
    // The table only picks each value's type, and no setter runs here.
    readPropertySet(set, table, [&](const PropertyTable::Property&, std::string_view name, PropertyValue value) {
        entries.push_back(PropertyEntry { std::string(name), std::move(value) });
    });
    return entries;
}

void RuntimeMassPropertySetter(Object& object, std::string_view set)
{
    // An object without a table is refused before any byte is read.
    const PropertyTable* table = object.propertyTable();
    if (!table)
        throw PropertySetException("The design-time property set cannot be applied: objects of the class "
            + object.classRecord().name() + " have no properties to set.");
    // The whole set is read before the first setter runs, so that a set that
    // cannot be read leaves the object as it was.
    std::vector<std::pair<const PropertyTable::Property*, PropertyValue>> values;
    readPropertySet(set, *table, [&](const PropertyTable::Property& property, std::string_view, PropertyValue value) {
        values.emplace_back(&property, std::move(value));
    });
    for (auto& [property, value] : values) {
        // A property without a setter has its value read and checked, and is then skipped.
        if (property->setter)
            property->setter(object, value);
    }
}

// Passes the object and the set on unchanged.
void SetProperties(Object& object, std::string_view set) { RuntimeMassPropertySetter(object, set); }
