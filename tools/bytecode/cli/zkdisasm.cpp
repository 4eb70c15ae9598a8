// zkdisasm: lists a ".byte_code" image in the assembler's text form.
#include "tools/bytecode/ByteCodeAssembler.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zkdisasm <file.byte_code>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fputs(DisassembleByteCode(bytes.data(), bytes.size()).c_str(), stdout);
    return 0;
}
