// zkworld: writes a world file (".wld") from its readable source (see WldWriter.h), or one of a stadium's three
// files from the stadium description (see StadiumSource.h).
// Usage: zkworld SOURCE OUTPUT
//        zkworld stadium glt|glg|wld LEVEL DESCRIPTION OUTPUT
#include "tools/files/ToolFiles.h"
#include "tools/gl/GlSource.h"
#include "tools/gl/StadiumSource.h"
#include "tools/world/WldWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int WriteWorld(const std::string& text, const std::string& what, const std::string& output)
{
    std::string error;
    WldFile file;
    if (!ParseWldText(text, &file, &error))
        return ToolError(what + ": " + error);
    if (!WriteOutputFile(output, WriteWorldFile(file), error))
        return ToolError(error);
    return 0;
}

// The section with the files its "obj" and "image" words name, which are relative to the description's folder,
// made relative to the output's folder, where the section is read from.
std::string WithFilesFrom(const std::string& text, const std::string& description, const std::string& output)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::absolute(fs::path(output)).parent_path();
    const std::string dir = fs::absolute(fs::path(description)).parent_path().lexically_relative(from).string() + "/";
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        for (const std::string word : {"obj ", "image "}) {
            const size_t w = line.rfind(word);
            if (w != std::string::npos && (w == 0 || line[w - 1] == ' '))
                line.insert(w + word.size(), dir);
        }
        out += line;
        at = end;
    }
    return out;
}

// The graphics sources are read from a file: the section goes to one beside the output, removed afterwards.
int WriteGraphics(const std::string& kind, const std::string& text, const std::string& output)
{
    const std::string source = output + ".src.txt";
    std::string error;
    if (!WriteOutputFile(source, text, error))
        return ToolError(error);
    std::vector<u8> bytes;
    const bool built = kind == "glt" ? BuildTextureBundleFromManifest(source, &bytes, &error)
                                     : BuildModelFileFromSource(source, &bytes, &error);
    std::remove(source.c_str());
    if (!built || !WriteOutputFile(output, bytes, error))
        return ToolError(error);
    return 0;
}

int Run(int argc, char** argv)
{
    std::string text, error;
    if (argc == 3) {
        if (!ReadInputFile(argv[1], text, error))
            return ToolError(error);
        return WriteWorld(text, argv[1], argv[2]);
    }
    const std::string kind = argc == 6 ? argv[2] : "";
    if (std::string(argc > 1 ? argv[1] : "") != "stadium" || (kind != "glt" && kind != "glg" && kind != "wld")) {
        std::fprintf(stderr, "usage: zkworld SOURCE OUTPUT\n       zkworld stadium glt|glg|wld LEVEL DESCRIPTION OUTPUT\n");
        return 2;
    }
    if (!ReadInputFile(argv[4], text, error))
        return ToolError(error);
    const char* section = kind == "glt" ? "textures" : kind == "glg" ? "models" : "world";
    const std::string part = StadiumSection(text, section, argv[3]);
    if (kind == "wld")
        return WriteWorld(part, argv[4], argv[5]);
    return WriteGraphics(kind, WithFilesFrom(part, argv[4], argv[5]), argv[5]);
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
