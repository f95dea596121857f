#pragma once

#include "framework/runtime/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The design-time property set: a byte string of entries, each the
// property's name, one space, then the value in the form its type gives
// (Integer: 4 bytes big-endian; Boolean: 1 byte; String: 4-byte big-endian
// length then UTF-8 bytes; Color: 3 bytes red, green, blue). No header, no
// count, no separator: the set ends where the bytes end. The set carries no
// type marks, so only the receiving class's table can read it.

enum class PropertyType { Integer, Boolean, String, Color };

struct Color {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

using PropertyValue = std::variant<int32_t, bool, std::string, Color>;

PropertyType TypeOf(const PropertyValue& value);

struct PropertyEntry {
    std::string name;
    PropertyValue value;
    friend bool operator==(const PropertyEntry&, const PropertyEntry&) = default;
};

// One class's properties: name, type and setter. A table names its base
// class's table, whose entries it inherits; names match ignoring ASCII case.
class PropertyTable {
public:
    using Setter = std::function<void(Object& object, const PropertyValue& value)>;

    struct Property {
        std::string name;
        PropertyType type;
        Setter setter;
    };

    explicit PropertyTable(const PropertyTable* base = nullptr);

    // Declares a property. Declaring a name again (in any letter case)
    // replaces the earlier declaration; a subclass's table overrides its
    // base's. A property without a setter is read and then left alone: it
    // suits stored names that mean nothing on this platform.
    PropertyTable& add(std::string name, PropertyType type, Setter setter);

    // Typed shorthands for a member setter of T.
    template <class T>
    PropertyTable& addInteger(std::string name, void (T::*setter)(int32_t))
    {
        return add(std::move(name), PropertyType::Integer,
            [setter](Object& o, const PropertyValue& v) { (static_cast<T&>(o).*setter)(std::get<int32_t>(v)); });
    }
    template <class T>
    PropertyTable& addBoolean(std::string name, void (T::*setter)(bool))
    {
        return add(std::move(name), PropertyType::Boolean,
            [setter](Object& o, const PropertyValue& v) { (static_cast<T&>(o).*setter)(std::get<bool>(v)); });
    }
    template <class T>
    PropertyTable& addString(std::string name, void (T::*setter)(const std::string&))
    {
        return add(std::move(name), PropertyType::String,
            [setter](Object& o, const PropertyValue& v) { (static_cast<T&>(o).*setter)(std::get<std::string>(v)); });
    }
    template <class T>
    PropertyTable& addColor(std::string name, void (T::*setter)(Color))
    {
        return add(std::move(name), PropertyType::Color,
            [setter](Object& o, const PropertyValue& v) { (static_cast<T&>(o).*setter)(std::get<Color>(v)); });
    }

    // The property of that name here or in a base table, or nullptr.
    const Property* find(std::string_view name) const;

private:
    const PropertyTable* m_base;
    std::vector<Property> m_properties;
};

// Builds the bytes of a set from a readable table of entries.
std::string EncodePropertySet(const std::vector<PropertyEntry>& entries);

// Reads a set entry by entry with the types of `table`. An unknown name, a
// missing space or a value cut short raises PropertySetException naming the
// entry (its number and name) and where it stands in the set.
std::vector<PropertyEntry> DecodePropertySet(std::string_view set, const PropertyTable& table);

// Applies every entry of the set to the object, in order, through the
// setters of the object's property table. Stops at the first entry that
// cannot be read or has no property, with PropertySetException.
void RuntimeMassPropertySetter(Object& object, std::string_view set);

// The program's call: hands the object and the set to the mass setter.
void SetProperties(Object& object, std::string_view set);
