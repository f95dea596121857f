// Writes the seed corpus of the property-set fuzz target: every stored set
// of the program, encoded, and checked against its stored size so that a
// slip in the tables shows at once.

#include "ProgramPropertySets.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    int status = 0;
    for (const auto& set : ProgramPropertySets()) {
        const std::string bytes = EncodePropertySet(set.entries);
        if (bytes.size() != set.storedSize) {
            std::fprintf(stderr, "%s: %zu bytes, stored as %zu\n", set.name.c_str(), bytes.size(), set.storedSize);
            status = 1;
        }
        std::ofstream out(std::string(argv[1]) + "/" + set.name + ".set", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            status = 1;
    }
    return status;
}
