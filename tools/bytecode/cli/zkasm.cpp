// zkasm: assembles a byte-code source file into a ".byte_code" image.
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/files/ToolFiles.h"

#include <cstdio>
#include <string>

namespace {

// Each step returns at its first failure, so the output file is not touched until the whole source
// has been read and assembled.
int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkasm <source> <output.byte_code>\n");
        return 2;
    }
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    ByteCodeImage image;
    // The assembler's error already begins with "line N:", so the prefix makes it "source: line N:
    // what".
    if (!AssembleByteCode(text, image, error))
        return ToolError(std::string(argv[1]) + ": " + error);
    if (!WriteOutputFile(argv[2], WriteByteCode(image), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
