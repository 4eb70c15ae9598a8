// zklist: lists the contents of a bundle archive, a chunk file, a texture bundle, a model file, a string table, a
// font bundle, a world file, a camera animation or a front-end package.
#include "tools/bundle/DataLister.h"
#include "tools/camera/CamLister.h"
#include "tools/fe/FontWriter.h"
#include "tools/fe/PackageWriter.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"
#include "tools/gl/GlLister.h"
#include "tools/world/WldLister.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Lister {
    const char* mKind;
    std::string (*mList)(const u8*, size_t);
};

constexpr Lister kListers[] = {
    {"bundle", ListBundle}, {"chunks", ListChunks}, {"glt", ListTextureBundle}, {"glg", ListModelFile},
    {"loc", ListStringTable}, {"font", ListFontBundle}, {"wld", ListWorldFile}, {"cam", ListCamFile},
    {"fen", ListPackage},
};

int Run(int argc, char** argv)
{
    const Lister* lister = nullptr;
    for (const Lister& l : kListers)
        lister = argc == 3 && std::strcmp(argv[1], l.mKind) == 0 ? &l : lister;
    if (lister == nullptr) {
        std::string kinds;
        for (const Lister& l : kListers) {
            if (!kinds.empty())
                kinds += '|';
            kinds += l.mKind;
        }
        std::fprintf(stderr, "usage: zklist %s <file>\n", kinds.c_str());
        return 2;
    }
    std::vector<u8> bytes;
    std::string error;
    if (!ReadInputFile(argv[2], bytes, error))
        return ToolError(error);
    const std::string listing = lister->mList(bytes.data(), bytes.size());
    std::fputs(listing.c_str(), stdout);
    return listing.find("Error: ") == std::string::npos ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
