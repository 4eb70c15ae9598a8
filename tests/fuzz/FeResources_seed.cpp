// Makes a seed for the front-end resource fuzz target: the resource bundle of one texture manifest, as both the
// permanent and the on-demand bundle (a big-endian length, the permanent bundle, then the on-demand bundle).
// Usage: FeResources_seed MANIFEST OUT
#include "tools/fe/ResourceBundleWriter.h"
#include "tools/files/ToolFiles.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::vector<u8> bundle;
    std::string error;
    if (!BuildResourceBundle(argv[1], &bundle, &error))
        return ToolError(error);
    const u32 size = static_cast<u32>(bundle.size());
    std::vector<u8> out = {static_cast<u8>(size >> 24), static_cast<u8>(size >> 16), static_cast<u8>(size >> 8),
                           static_cast<u8>(size)};
    out.insert(out.end(), bundle.begin(), bundle.end());
    out.insert(out.end(), bundle.begin(), bundle.end());
    if (!WriteOutputFile(argv[2], out, error))
        return ToolError(error);
    return 0;
}
