// zkclass: writes one file of the character class set by its disc path, or lists the set's paths.
// Usage: zkclass DISC-PATH [SOURCE-FOLDER] OUTPUT   |   zkclass --list
// SOURCE-FOLDER holds the body descriptions and key poses (bodies.txt, motion.txt).
#include "tools/classset/ClassSetWriter.h"
#include "tools/files/ToolFiles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Run(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& path : ClassSetFiles())
            std::printf("%s\n", path.c_str());
        return 0;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zkclass DISC-PATH [SOURCE-FOLDER] OUTPUT | zkclass --list\n");
        return 2;
    }
    std::vector<u8> bytes;
    std::string error;
    ClassSetSources sources;
    if (argc == 4 && !ReadClassSetSources(argv[2], &sources, &error))
        return ToolError(error);
    if (!BuildClassSetFile(argv[1], &bytes, &error, argc == 4 ? &sources : nullptr) ||
        !WriteOutputFile(argv[argc - 1], bytes, error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
