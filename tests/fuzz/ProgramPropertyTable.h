#pragma once

#include "ProgramPropertySets.h"

// One table that knows every name the program's sets use, with its type.
// The framework spells the window property `MacProcId` while the sets spell
// `MacProcID`, so the table takes the framework's spelling and the decoder
// has to match it regardless of case, as it does for the real windows.
inline const PropertyTable& ProgramPropertyTable()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        const PropertyTable::Setter ignore = [](Object&, const PropertyValue&) {};
        for (const auto& set : ProgramPropertySets()) {
            for (const auto& entry : set.entries) {
                const std::string name = entry.name == "MacProcID" ? std::string("MacProcId") : entry.name;
                if (!t.find(name))
                    t.add(name, TypeOf(entry.value), ignore);
            }
        }
        return t;
    }();
    return table;
}
