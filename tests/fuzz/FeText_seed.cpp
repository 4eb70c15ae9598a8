// Makes a seed for the front-end text fuzz targets from one line: "loc SOURCE" (a string table), "font SOURCE" (a
// font bundle), "desc SOURCE" (a font's description alone), with SOURCE relative to the repository, or
// "layout WIDTH HEIGHT OPTIONS TEXT" (a layout input: three big-endian 16-bit numbers, then the text in UTF-16).
// Usage: FeText_seed IN OUT
#include "engine/global/src/core/zkEndian.h"
#include "tools/fe/FontWriter.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"

#include <filesystem>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::string line, error;
    if (!ReadInputFile(argv[1], line, error))
        return 1;
    std::istringstream in(line);
    std::string kind, rest;
    in >> kind;
    std::vector<u8> out;
    if (kind == "layout") {
        unsigned w = 0, h = 0, options = 0;
        in >> w >> h >> options;
        std::getline(in, rest);
        out.resize(6);
        WriteBE16(&out[0], static_cast<u16>(w));
        WriteBE16(&out[2], static_cast<u16>(h));
        WriteBE16(&out[4], static_cast<u16>(options));
        for (size_t i = 1; i < rest.size(); ++i) { // after the separating space; bytes as Latin-1
            out.push_back(0);
            out.push_back(static_cast<u8>(rest[i]) == '\n' ? 0 : static_cast<u8>(rest[i]));
        }
    } else {
        in >> rest;
        const std::filesystem::path source = std::filesystem::path(ZK_SOURCE_DIR) / rest;
        std::string text;
        if (!ReadInputFile(source.string(), text, error))
            return 1;
        FontSpec spec;
        const bool ok = kind == "loc" ? BuildStringTable(text, source.stem().string(), &out, &error)
                                      : ReadFontSource(text, source.parent_path().string(), &spec, &error);
        if (!ok)
            return ToolError(error);
        if (kind == "font" && !BuildFontBundle(spec, &out, &error))
            return ToolError(error);
        if (kind == "desc") {
            FontImages images;
            std::vector<FontGlyphPlace> places;
            u32 pages = 0;
            if (!DrawFontGlyphs(spec, &images, &error) || !PackFontGlyphs(spec, images, &places, &pages, &error))
                return ToolError(error);
            const std::string d = BuildFontDescription(spec, images, pages);
            out.assign(d.begin(), d.end());
        }
    }
    return WriteOutputFile(argv[2], out, error) ? 0 : ToolError(error);
}
