// zkgl: builds a texture bundle (".glt") from a texture manifest or a model file (".glg") from a model source.
// The kind may be left out when the source's name ends in ".glt.txt" or ".glg.txt" (the corpus tool's form).
#include "tools/files/ToolFiles.h"
#include "tools/gl/GlSource.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool EndsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

int Run(int argc, char** argv)
{
    std::string kind, source, output;
    if (argc == 4) {
        kind = argv[1];
        source = argv[2];
        output = argv[3];
    } else if (argc == 3) {
        source = argv[1];
        output = argv[2];
        kind = EndsWith(source, ".glt.txt") ? "glt" : EndsWith(source, ".glg.txt") ? "glg" : "";
    }
    if (kind != "glt" && kind != "glg") {
        std::fprintf(stderr, "usage: zkgl glt|glg <source> <output>\n");
        return 2;
    }
    std::vector<u8> bytes;
    std::string error;
    const bool ok = kind == "glt" ? BuildTextureBundleFromManifest(source, &bytes, &error)
                                  : BuildModelFileFromSource(source, &bytes, &error);
    if (!ok || !WriteOutputFile(output, bytes, error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
