// zkanim: writes a skeleton (".shier"), clip (".sanim") or retarget (".bin") chunk file from its readable source.
// Usage: zkanim SOURCE OUTPUT, where the source's name ends in ".shier.txt", ".sanim.txt" or ".bin.txt".
#include "tools/files/ToolFiles.h"
#include "tools/sanim/AnimText.h"

#include <cstdio>
#include <string>

namespace {

// Turns one text source into one chunk file: the source's suffix picks a parser, the parsed items
// are appended in order to a single ChunkWriter, and the collected bytes go out in one call at the
// end. A wrong argument count, file name, read or parse returns before that call, so nothing is
// written then. main hands Run to RunTool.
int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkanim SOURCE(.shier.txt|.sanim.txt|.bin.txt) OUTPUT\n");
        return 2;
    }
    const std::string source = argv[1];
    auto endsWith = [&](const char* tail) {
        const std::string t = tail;
        // The length test comes first because the subtraction would wrap round for a name shorter
        // than the tail.
        return source.size() >= t.size() && source.compare(source.size() - t.size(), t.size(), t) == 0;
    };
    const std::string kind = endsWith(".shier.txt")   ? "skeleton"
                             : endsWith(".sanim.txt") ? "clips"
                             : endsWith(".bin.txt")   ? "retarget"
                                                      : "";
    if (kind.empty())
        return ToolError(source + ": the name must end in .shier.txt, .sanim.txt or .bin.txt");
    std::string text, error;
    if (!ReadInputFile(source, text, error))
        return ToolError(error);
    ChunkWriter w;
    bool ok = false;
    if (kind == "skeleton") {
        std::vector<SkeletonDesc> items;
        ok = ParseSkeletonText(text, &items, &error);
        for (const SkeletonDesc& s : items)
            WriteSkeleton(w, s);
    } else if (kind == "clips") {
        std::vector<ClipDesc> items;
        ok = ParseClipText(text, &items, &error);
        for (const ClipDesc& c : items)
            WriteClip(w, c);
    } else {
        std::vector<RetargetDesc> items;
        ok = ParseRetargetText(text, &items, &error);
        for (const RetargetDesc& r : items)
            WriteRetargetList(w, r);
    }
    // Tested only after the write loops: items parsed before an error may already be in w, but
    // returning here drops w before it can reach the output file.
    if (!ok)
        return ToolError(source + ":" + error);
    if (!WriteOutputFile(argv[2], w.Data(), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
