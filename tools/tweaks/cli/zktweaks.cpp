// zktweaks SET SOURCE OUTPUT: writes the tuning file of SET (game, skill, fielder, goalie or fuzzy) with the
// values of the readable SOURCE ("key = value" lines) and every other key at its default.
#include "tools/files/ToolFiles.h"
#include "tools/tweaks/TweaksWriter.h"

#include <cstdio>
#include <string>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zktweaks game|skill|fielder|goalie|fuzzy SOURCE OUTPUT\n");
        return 2;
    }
    eTweakSet set;
    if (!TweakSetFromName(argv[1], set))
        return ToolError("zktweaks: unknown tuning set \"" + std::string(argv[1]) + "\"");
    std::string source, error;
    if (!ReadInputFile(argv[2], source, error))
        return ToolError("zktweaks: " + error);
    TweakValues values;
    std::string text;
    if (!ReadTweakSource(source, values, error) || !WriteTweaksText(set, values, text, error))
        return ToolError("zktweaks: " + std::string(argv[2]) + ": " + error);
    if (!WriteOutputFile(argv[3], text, error))
        return ToolError("zktweaks: " + error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
