// zkfe: the front end's data files from their readable sources.
//   zkfe loc SOURCE OUT    a string table; the language is the source's file stem ("English.txt")
//   zkfe font SOURCE OUT   a font bundle
//   zkfe fen LAYOUT OUT    a front-end package from its layout; the package is named after the layout's stem
//   zkfe res MANIFEST OUT  a resource bundle of the textures of a texture manifest
#include "tools/fe/FontWriter.h"
#include "tools/fe/PackageWriter.h"
#include "tools/fe/ResourceBundleWriter.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "loc") != 0 && std::strcmp(argv[1], "font") != 0 &&
                      std::strcmp(argv[1], "fen") != 0 && std::strcmp(argv[1], "res") != 0)) {
        std::fprintf(stderr, "usage: zkfe loc|font|fen|res SOURCE OUT\n");
        return 2;
    }
    const std::string source = argv[2];
    std::string text, error;
    std::vector<u8> out;
    const std::filesystem::path path(source);
    if (std::strcmp(argv[1], "res") == 0) {
        // The manifest reader opens the manifest and the images it names itself.
        if (!BuildResourceBundle(source, &out, &error))
            return ToolError(error);
    } else if (!ReadInputFile(source, text, error)) {
        return ToolError(error);
    } else if (std::strcmp(argv[1], "fen") == 0) {
        if (!BuildPackage(text, path.stem().string(), &out, &error))
            return ToolError(source + ": " + error);
    } else if (std::strcmp(argv[1], "loc") == 0) {
        if (!BuildStringTable(text, path.stem().string(), &out, &error))
            return ToolError(source + ": " + error);
    } else {
        FontSpec spec;
        if (!ReadFontSource(text, path.parent_path().string(), &spec, &error) ||
            !BuildFontBundle(spec, &out, &error))
            return ToolError(source + ": " + error);
    }
    if (!WriteOutputFile(argv[3], out, error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
