#pragma once

#include "framework/properties/PropertySet.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Object.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Values written in the tests as a reader checks them against the stored
// tables, so that the windows' sets are compared with figures held apart from
// the program's own tables, each value with its type.
namespace StoredProperties {

inline PropertyValue I(int32_t value) { return value; }
inline PropertyValue B(bool value) { return value; }
inline PropertyValue S(const char* value) { return std::string(value); }
inline PropertyValue C(uint8_t red, uint8_t green, uint8_t blue) { return Color { red, green, blue }; }

// The smallest Integer: a control that is not a member of a control array.
inline constexpr int32_t Single = INT32_MIN;

// A value as a reader would name it, type and all: "Integer 2", "Color 4CB030".
inline std::string describe(const PropertyValue& value)
{
    if (const int32_t* v = std::get_if<int32_t>(&value))
        return "Integer " + std::to_string(*v);
    if (const bool* v = std::get_if<bool>(&value))
        return *v ? "Boolean True" : "Boolean False";
    if (const std::string* v = std::get_if<std::string>(&value))
        return "String \"" + *v + "\"";
    const Color& c = std::get<Color>(value);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", c.red, c.green, c.blue);
    return std::string("Color ") + hex;
}

// The property table of a class, from a throwaway object (tables are static
// per class).
inline const PropertyTable& tableOf(const ClassRecord& record)
{
    const PropertyTable* table = RuntimeNewObject(record)->propertyTable();
    if (!table)
        throw std::runtime_error(record.name() + " has no property table");
    return *table;
}

struct StoredSet {
    const char* name;
    const std::string& bytes;
    const ClassRecord& receiver;
    std::size_t size;
    std::vector<PropertyEntry> entries;
};

// Reads the set entry by entry with its receiver's table: the reading must
// end exactly at the set's last byte and give the stored entries, in order,
// each of the stored type. A set one byte shorter can no longer be read.
inline void expectStoredSet(const StoredSet& set)
{
    SCOPED_TRACE(set.name);
    EXPECT_EQ(set.bytes.size(), set.size);
    const PropertyTable& table = tableOf(set.receiver);
    const std::vector<PropertyEntry> decoded = DecodePropertySet(set.bytes, table);
    ASSERT_EQ(decoded.size(), set.entries.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(decoded[i].name, set.entries[i].name);
        EXPECT_EQ(describe(decoded[i].value), describe(set.entries[i].value));
    }
    EXPECT_THROW(
        DecodePropertySet(std::string_view(set.bytes).substr(0, set.bytes.size() - 1), table), PropertySetException);
}

} // namespace StoredProperties
