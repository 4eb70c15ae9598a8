// zkcph: writes a character physics element file (".cph") from its readable source (see CphWriter.h).
// Usage: zkcph SOURCE OUTPUT
#include "tools/files/ToolFiles.h"
#include "tools/physics/CphWriter.h"

#include <cstdio>
#include <string>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkcph SOURCE OUTPUT\n");
        return 2;
    }
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    std::vector<CphElement> elements;
    if (!ParseCphText(text, &elements, &error))
        return ToolError(std::string(argv[1]) + ": " + error);
    ChunkWriter w;
    WriteCharacterPhysicsFile(w, elements);
    if (!WriteOutputFile(argv[2], w.Data(), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
