// zkanim: writes a skeleton (".shier"), clip (".sanim") or retarget (".bin") chunk file from its readable source.
// Usage: zkanim SOURCE OUTPUT, where the source's name ends in ".shier.txt", ".sanim.txt" or ".bin.txt".
#include "tools/sanim/AnimText.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkanim SOURCE(.shier.txt|.sanim.txt|.bin.txt) OUTPUT\n");
        return 2;
    }
    const std::string source = argv[1];
    auto endsWith = [&](const char* tail) {
        const std::string t = tail;
        return source.size() >= t.size() && source.compare(source.size() - t.size(), t.size(), t) == 0;
    };
    const std::string kind = endsWith(".shier.txt")   ? "skeleton"
                             : endsWith(".sanim.txt") ? "clips"
                             : endsWith(".bin.txt")   ? "retarget"
                                                      : "";
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    ChunkWriter w;
    std::string error;
    bool ok = false;
    if (kind == "skeleton") {
        std::vector<SkeletonDesc> items;
        ok = ParseSkeletonText(text.str(), &items, &error);
        for (const SkeletonDesc& s : items)
            WriteSkeleton(w, s);
    } else if (kind == "clips") {
        std::vector<ClipDesc> items;
        ok = ParseClipText(text.str(), &items, &error);
        for (const ClipDesc& c : items)
            WriteClip(w, c);
    } else if (kind == "retarget") {
        std::vector<RetargetDesc> items;
        ok = ParseRetargetText(text.str(), &items, &error);
        for (const RetargetDesc& r : items)
            WriteRetargetList(w, r);
    } else {
        std::fprintf(stderr, "Error: %s: the name must end in .shier.txt, .sanim.txt or .bin.txt\n", argv[1]);
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "Error: %s:%s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(w.Data().data()), static_cast<std::streamsize>(w.Size()));
    if (!out) {
        std::fprintf(stderr, "Error: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
