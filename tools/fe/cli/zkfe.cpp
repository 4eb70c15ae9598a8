// zkfe: the front end's data files from their readable sources.
//   zkfe loc SOURCE OUT    a string table; the language is the source's file stem ("English.txt")
//   zkfe font SOURCE OUT   a font bundle
//   zkfe fen LAYOUT OUT    a front-end package from its layout; the package is named after the layout's stem
//   zkfe fen LAYOUT check STRINGS TEXTURES NAME=FONT... OUT
//                          the same, refused with an "Error: " line per fault the layout checks find (the English
//                          table's source, the folder of the texture manifests, the fonts by the names layouts use)
//   zkfe res MANIFEST OUT  a resource bundle of the textures of a texture manifest
#include "tools/fe/FontWriter.h"
#include "tools/fe/LayoutCheck.h"
#include "tools/fe/PackageWriter.h"
#include "tools/fe/ResourceBundleWriter.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int Run(int argc, char** argv)
{
    const bool check = argc >= 7 && std::strcmp(argv[1], "fen") == 0 && std::strcmp(argv[3], "check") == 0;
    if ((argc != 4 && !check) || (std::strcmp(argv[1], "loc") != 0 && std::strcmp(argv[1], "font") != 0 &&
                                  std::strcmp(argv[1], "fen") != 0 && std::strcmp(argv[1], "res") != 0)) {
        std::fprintf(stderr, "usage: zkfe loc|font|fen|res SOURCE OUT\n"
                             "       zkfe fen LAYOUT check STRINGS TEXTURES NAME=FONT... OUT\n");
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
        if (check) {
            std::vector<std::string> manifests, fonts(argv + 6, argv + argc - 1);
            std::error_code ec;
            for (std::filesystem::directory_iterator it(argv[5], ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".txt")
                    manifests.push_back(it->path().string());
            if (ec)
                return ToolError(std::string("cannot list the texture manifests in ") + argv[5]);
            std::sort(manifests.begin(), manifests.end());
            LayoutCheckData data;
            if (!ReadLayoutCheckData(argv[4], fonts, manifests, &data, &error))
                return ToolError(error);
            const std::string faults = CheckLayout(text, path.filename().string(), data);
            if (!faults.empty()) {
                std::fputs(faults.c_str(), stderr);
                return 1;
            }
        }
    } else if (std::strcmp(argv[1], "loc") == 0) {
        if (!BuildStringTable(text, path.stem().string(), &out, &error))
            return ToolError(source + ": " + error);
    } else {
        FontSpec spec;
        if (!ReadFontSource(text, path.parent_path().string(), &spec, &error) ||
            !BuildFontBundle(spec, &out, &error))
            return ToolError(source + ": " + error);
    }
    if (!WriteOutputFile(argv[argc - 1], out, error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
