#pragma once

#include "framework/properties/PropertySet.h"

#include <string>
#include <vector>

// The main window's design-time properties, kept as readable tables and
// encoded once into the bytes that SetProperties takes.
namespace Window1Properties {

// The window's own set.
const std::vector<PropertyEntry>& windowEntries();
const std::string& windowSet();

// The controls' sets in creation order: ImageWell2, BevelButton2,
// BevelButton3, ImageWell1, BevelButton1, selector.
const std::vector<std::vector<PropertyEntry>>& controlEntries();
const std::vector<std::string>& controlSets();

}
