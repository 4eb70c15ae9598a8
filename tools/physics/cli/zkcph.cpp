// zkcph: writes a character physics element file (".cph") from its readable source (see CphWriter.h).
// Usage: zkcph SOURCE OUTPUT
#include "tools/physics/CphWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkcph SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<CphElement> elements;
    std::string error;
    if (!ParseCphText(text.str(), &elements, &error)) {
        std::fprintf(stderr, "Error: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    ChunkWriter w;
    WriteCharacterPhysicsFile(w, elements);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(w.Data().data()), static_cast<std::streamsize>(w.Size()));
    if (!out) {
        std::fprintf(stderr, "Error: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
