// zklist: lists the contents of a bundle archive or of a chunk file.
#include "tools/bundle/DataLister.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "bundle") != 0 && std::strcmp(argv[1], "chunks") != 0)) {
        std::fprintf(stderr, "usage: zklist bundle|chunks <file>\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string listing = argv[1][0] == 'b' ? ListBundle(bytes.data(), bytes.size())
                                                  : ListChunks(bytes.data(), bytes.size());
    std::fputs(listing.c_str(), stdout);
    return listing.find("Error: ") == std::string::npos ? 0 : 1;
}
