#pragma once

#include "framework/properties/PropertySet.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Shorthands for writing the windows' design-time property sets as readable
// tables, and the one way both windows turn their tables into bytes.
namespace PropertyTables {

inline PropertyValue Int(int32_t value) { return value; }
inline PropertyValue Bool(bool value) { return value; }
inline PropertyValue Str(const char* value) { return std::string(value); }
// A colour written as 0xRRGGBB.
inline PropertyValue Rgb(uint32_t rgb)
{
    return Color { static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb) };
}

// Marks a control that is not a member of a control array.
inline constexpr int32_t SingleControl = std::numeric_limits<int32_t>::min();

// Each table encoded, in order.
inline std::vector<std::string> encodeEach(const std::vector<std::vector<PropertyEntry>>& tables)
{
    std::vector<std::string> sets;
    sets.reserve(tables.size());
    for (const std::vector<PropertyEntry>& entries : tables)
        sets.push_back(EncodePropertySet(entries));
    return sets;
}

}
