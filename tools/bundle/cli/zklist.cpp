// zklist: lists the contents of a bundle archive, a chunk file, a texture bundle, a model file, a string table, a
// font bundle or a camera animation.
#include "tools/bundle/DataLister.h"
#include "tools/camera/CamLister.h"
#include "tools/fe/FontWriter.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"
#include "tools/gl/GlLister.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Run(int argc, char** argv)
{
    const char* const kinds[] = {"bundle", "chunks", "glt", "glg", "loc", "font", "cam"};
    int kind = -1;
    for (int i = 0; argc == 3 && i < 7; ++i)
        kind = std::strcmp(argv[1], kinds[i]) == 0 ? i : kind;
    if (kind < 0) {
        std::fprintf(stderr, "usage: zklist bundle|chunks|glt|glg|loc|font|cam <file>\n");
        return 2;
    }
    std::vector<u8> bytes;
    std::string error;
    if (!ReadInputFile(argv[2], bytes, error))
        return ToolError(error);
    const std::string listing = kind == 0   ? ListBundle(bytes.data(), bytes.size())
                                : kind == 1 ? ListChunks(bytes.data(), bytes.size())
                                : kind == 2 ? ListTextureBundle(bytes.data(), bytes.size())
                                : kind == 3 ? ListModelFile(bytes.data(), bytes.size())
                                : kind == 4 ? ListStringTable(bytes.data(), bytes.size())
                                : kind == 5 ? ListFontBundle(bytes.data(), bytes.size())
                                            : ListCamFile(bytes.data(), bytes.size());
    std::fputs(listing.c_str(), stdout);
    return listing.find("Error: ") == std::string::npos ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
