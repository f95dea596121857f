#pragma once

#include "windows/Window1Properties.h"
#include "windows/wnameProperties.h"

#include <string>
#include <vector>

// The design-time property sets of the program's two windows and their ten
// controls, taken from the windows' own tables. The fuzz targets use them
// twice: every name and type that appears here goes into the decoder's
// property table, and the encoded sets are the seeds of the decoder's corpus.
struct NamedPropertySet {
    std::string name;
    const std::vector<PropertyEntry>& entries;
};

inline std::vector<NamedPropertySet> ProgramPropertySets()
{
    std::vector<NamedPropertySet> sets { { "Window1", Window1Properties::windowEntries() } };
    const char* mainControls[]
        = { "ImageWell2", "BevelButton2", "BevelButton3", "ImageWell1", "BevelButton1", "selector" };
    for (std::size_t i = 0; i < Window1Properties::controlEntries().size(); ++i)
        sets.push_back({ mainControls[i], Window1Properties::controlEntries()[i] });
    sets.push_back({ "wname", wnameProperties::windowEntries() });
    const char* namingControls[] = { "dataname", "PushButton1", "PushButton2", "Label1" };
    for (std::size_t i = 0; i < wnameProperties::controlEntries().size(); ++i)
        sets.push_back({ namingControls[i], wnameProperties::controlEntries()[i] });
    return sets;
}
