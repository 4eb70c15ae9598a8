// zkcam: writes a camera animation file (".cam") from its readable source (see CamWriter.h).
// Usage: zkcam SOURCE OUTPUT
#include "tools/camera/CamWriter.h"
#include "tools/files/ToolFiles.h"

#include <cstdio>
#include <string>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkcam SOURCE OUTPUT\n");
        return 2;
    }
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    std::vector<CamKey> keys;
    if (!ParseCamText(text, &keys, &error))
        return ToolError(std::string(argv[1]) + ": " + error);
    if (!WriteOutputFile(argv[2], WriteCamFile(keys), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
