// zkdisasm: lists a ".byte_code" image in the assembler's text form.
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/files/ToolFiles.h"

#include <cstdio>
#include <vector>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zkdisasm <file.byte_code>\n");
        return 2;
    }
    std::vector<u8> bytes;
    std::string error;
    if (!ReadInputFile(argv[1], bytes, error))
        return ToolError(error);
    // A damaged image is listed as well and still ends in 0, its problems showing as ';' comments.
    // fputs prints a '%' in a text as it is.
    std::fputs(DisassembleByteCode(bytes.data(), bytes.size()).c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
