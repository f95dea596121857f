#pragma once

#include "framework/properties/PropertySet.h"

#include <string>
#include <vector>

// The naming window's design-time properties, kept as readable tables and
// encoded once into the bytes that SetProperties takes.
namespace wnameProperties {

// The window's own set.
const std::vector<PropertyEntry>& windowEntries();
const std::string& windowSet();

// The controls' sets in creation order: dataname, PushButton1, PushButton2,
// Label1.
const std::vector<std::vector<PropertyEntry>>& controlEntries();
const std::vector<std::string>& controlSets();

}
