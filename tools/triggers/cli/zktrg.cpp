// zktrg: makes a trigger file (".trg") from its source form.
#include "tools/files/ToolFiles.h"
#include "tools/triggers/TriggerFileWriter.h"

#include <cstdio>
#include <string>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zktrg <source> <output.trg>\n");
        return 2;
    }
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    TriggerFileDesc desc;
    std::vector<u8> bytes;
    // The writer runs only after a successful parse. Both report through the same `error`, which
    // gets the source's path in front.
    if (!ParseTriggerSource(text, desc, error) || !WriteTriggerFile(desc, bytes, error))
        return ToolError(std::string(argv[1]) + ": " + error);
    // The output is written only once all the bytes are built, so a bad source leaves an existing
    // file alone.
    if (!WriteOutputFile(argv[2], bytes, error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
