// zktweaks SET SOURCE OUTPUT: writes the tuning file of SET (game, skill, fielder, goalie or fuzzy) with the
// values of the readable SOURCE ("key = value" lines) and every other key at its default.
#include "tools/tweaks/TweaksWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zktweaks game|skill|fielder|goalie|fuzzy SOURCE OUTPUT\n");
        return 2;
    }
    eTweakSet set;
    if (!TweakSetFromName(argv[1], set)) {
        std::fprintf(stderr, "Error: zktweaks: unknown tuning set \"%s\"\n", argv[1]);
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: zktweaks: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    TweakValues values;
    std::string text;
    std::string error;
    if (!ReadTweakSource(source.str(), values, error) || !WriteTweaksText(set, values, text, error)) {
        std::fprintf(stderr, "Error: zktweaks: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "Error: zktweaks: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
