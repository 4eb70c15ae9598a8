// zkcard: shows a memory-card slot folder. "zkcard list SLOTDIR" prints one line per card file; "zkcard dump
// SLOTDIR" also prints each file's status and a hex dump of its image (runs of zero lines folded).
#include "tools/card/CardFolderReader.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zkcard list|dump SLOTDIR\n");
    return 2;
}

void PrintStatus(const CARDStat& s)
{
    std::printf("  banner format %u%s, comment at %u, icons at %u\n", s.bannerFormat & CARD_STAT_BANNER_MASK,
        (s.bannerFormat & CARD_STAT_ANIM_BOUNCE) != 0 ? " (icons back and forth)" : "", s.commentAddr, s.iconAddr);
    for (u32 i = 0; i < CARD_ICON_MAX; ++i) {
        if (CARDStatIconFormat(s, i) != 0 || CARDStatIconSpeed(s, i) != 0)
            std::printf("  icon %u: format %u, speed %u\n", i, CARDStatIconFormat(s, i), CARDStatIconSpeed(s, i));
    }
}

void PrintImage(const std::vector<u8>& image)
{
    bool folded = false;
    for (size_t at = 0; at < image.size(); at += 16) {
        const size_t n = std::min<size_t>(16, image.size() - at);
        bool zero = true;
        for (size_t i = 0; i < n; ++i)
            zero = zero && image[at + i] == 0;
        if (zero && at != 0 && at + 16 < image.size()) {
            if (!folded)
                std::printf("  *\n");
            folded = true;
            continue;
        }
        folded = false;
        std::printf("  %08zx ", at);
        for (size_t i = 0; i < n; ++i)
            std::printf(" %02x", image[at + i]);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "list") != 0 && std::strcmp(argv[1], "dump") != 0))
        return Usage();
    const bool dump = std::strcmp(argv[1], "dump") == 0;
    std::vector<CardFolderEntry> entries;
    if (!ReadCardFolder(argv[2], entries, dump)) {
        std::fprintf(stderr, "Error: cannot list the slot folder \"%s\"\n", argv[2]);
        return 1;
    }
    for (const CardFolderEntry& e : entries) {
        std::printf("%-31s %8u bytes %4u sectors%s\n", e.name.c_str(), e.stat.length, e.stat.length / CARD_SECTOR_SIZE,
            e.damaged ? "  damaged" : "");
        if (dump && !e.damaged) {
            PrintStatus(e.stat);
            PrintImage(e.image);
        }
    }
    return 0;
}
