// zkworld: writes a world file (".wld") from its readable source (see WldWriter.h).
// Usage: zkworld SOURCE OUTPUT
#include "tools/files/ToolFiles.h"
#include "tools/world/WldWriter.h"

#include <cstdio>
#include <string>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkworld SOURCE OUTPUT\n");
        return 2;
    }
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    WldFile file;
    if (!ParseWldText(text, &file, &error))
        return ToolError(std::string(argv[1]) + ": " + error);
    if (!WriteOutputFile(argv[2], WriteWorldFile(file), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
