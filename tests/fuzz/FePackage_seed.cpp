// Makes a seed for the package loader's fuzz target: the package of one layout source.
// Usage: FePackage_seed LAYOUT OUT
#include "tools/fe/PackageWriter.h"
#include "tools/files/ToolFiles.h"

#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    std::vector<u8> out;
    if (!BuildPackage(text, std::filesystem::path(argv[1]).stem().string(), &out, &error))
        return ToolError(std::string(argv[1]) + ": " + error);
    if (!WriteOutputFile(argv[2], out, error))
        return ToolError(error);
    return 0;
}
