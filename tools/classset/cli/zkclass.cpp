// zkclass: writes one file of the character class set by its disc path, or lists the set's paths.
// Usage: zkclass DISC-PATH OUTPUT   |   zkclass --list
#include "tools/classset/ClassSetWriter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& path : ClassSetFiles())
            std::printf("%s\n", path.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkclass DISC-PATH OUTPUT | zkclass --list\n");
        return 2;
    }
    std::vector<u8> bytes;
    std::string error;
    if (!BuildClassSetFile(argv[1], &bytes, &error)) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "Error: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
