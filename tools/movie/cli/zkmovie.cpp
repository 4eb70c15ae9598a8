// zkmovie: writes a movie file from its description (see MovieWriter.h), or lists one.
// Usage: zkmovie DESCRIPTION OUTPUT | zkmovie list FILE
#include "tools/files/ToolFiles.h"
#include "tools/movie/MovieWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs one of two jobs from exactly two arguments: building a movie from a description, or listing
// an existing one. Building goes in order through reading, parsing, loading the glyph sheet,
// encoding and writing, and the first failure ends the run before the output file is written.
int List(const char* pPath)
{
    std::vector<u8> bytes;
    std::string error;
    if (!ReadInputFile(pPath, bytes, error))
        return ToolError(error);
    const std::string listing = ListMovie(bytes);
    std::fputs(listing.c_str(), stdout);
    // The listing is printed even for a refused file; the exit code comes from searching its text
    // for the error marker.
    return listing.find("Error: ") == std::string::npos ? 0 : 1;
}

int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkmovie DESCRIPTION OUTPUT | zkmovie list FILE\n");
        return 2;
    }
    if (std::string(argv[1]) == "list")
        return List(argv[2]);
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    MovieDesc desc;
    if (!ParseMovieDesc(text, &desc, &error))
        return ToolError(std::string(argv[1]) + ": " + error);
    GlyphSheet sheet;
    const GlyphSheet* pSheet = nullptr;
    if (!desc.mFontPath.empty()) {
        // With movies/a.txt and font sheet.txt this opens movies/sheet.txt, whatever the working
        // directory; an absolute font path replaces the folder.
        const std::string path = (std::filesystem::path(argv[1]).parent_path() / desc.mFontPath).string();
        std::string sheetText;
        if (!ReadInputFile(path, sheetText, error) || !ReadGlyphSheet(sheetText, path, &sheet, &error))
            return ToolError(error);
        pSheet = &sheet;
    }
    std::vector<u8> movie;
    if (!WriteMovie(desc, pSheet, &movie, &error))
        return ToolError(std::string(argv[1]) + ": " + error);
    if (!WriteOutputFile(argv[2], movie, error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
