// Makes a seed for the stadium characters' template fuzz target: one chunk file holding a kind's skeleton and its
// clips, from the skeleton's readable source and the clip source beside it (".shier.txt" -> ".sanim.txt"),
// links followed.
// Usage: NPCTemplates_seed KIND.shier.txt OUT
#include "tools/files/ToolFiles.h"
#include "tools/sanim/AnimText.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    // A corpus entry may be a link to the source: its clips sit beside the source itself.
    std::error_code ec;
    const std::string skeletonSource = std::filesystem::weakly_canonical(argv[1], ec).string();
    const std::string tail = ".shier.txt";
    const size_t stem = skeletonSource.size() - tail.size();
    if (skeletonSource.size() < tail.size() || skeletonSource.compare(stem, tail.size(), tail) != 0)
        return 2;
    const std::string clipSource = skeletonSource.substr(0, stem) + ".sanim.txt";
    std::string text, error;
    std::vector<SkeletonDesc> skeletons;
    std::vector<ClipDesc> clips;
    ChunkWriter w;
    if (!ReadInputFile(skeletonSource, text, error) || !ParseSkeletonText(text, &skeletons, &error) ||
        !ReadInputFile(clipSource, text, error) || !ParseClipText(text, &clips, &error)) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    for (const SkeletonDesc& s : skeletons)
        WriteSkeleton(w, s);
    for (const ClipDesc& c : clips)
        WriteClip(w, c);
    return WriteOutputFile(argv[2], w.Data(), error) ? 0 : 1;
}
