// Writes the seed corpus of the property-set fuzz target: every stored set
// of the program, encoded. (The program's tests hold each set to its stored
// size and entry count.)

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
        std::ofstream out(std::string(argv[1]) + "/" + set.name + ".set", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            status = 1;
    }
    return status;
}
