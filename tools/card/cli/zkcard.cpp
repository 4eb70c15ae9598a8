// zkcard: shows and makes memory-card slot folders. "zkcard list SLOTDIR" prints one line per card file; "zkcard
// dump SLOTDIR" also prints each file's status and a hex dump of its image (runs of zero lines folded).
// "zkcard save SLOTDIR PAYLOAD [BANNER ICON]" writes the game's save file holding the payload file (banner and
// icon from texture files, else blank); "zkcard verify SLOTDIR [SIZE]" checks it with the game's own load check
// (with SIZE, a payload of that size instead of the game's). "zkcard art SOURCE OUT" writes a banner or icon
// texture file from its source.
#include "global/src/db/SaveFile.h"
#include "platform/os/OS.h"
#include "tools/card/CardArtWriter.h"
#include "tools/card/CardFileWriter.h"
#include "tools/card/CardFolderReader.h"
#include "tools/card/SaveFileWriter.h"
#include "tools/files/ToolFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zkcard list|dump SLOTDIR\n"
                         "       zkcard save SLOTDIR PAYLOAD [BANNER ICON]\n"
                         "       zkcard verify SLOTDIR [SIZE]\n"
                         "       zkcard art SOURCE OUT\n");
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

int Save(int argc, char** argv)
{
    std::vector<u8> payload, banner, icon;
    std::string error;
    if (!ReadInputFile(argv[3], payload, error) ||
        (argc == 6 && (!ReadInputFile(argv[4], banner, error) || !ReadInputFile(argv[5], icon, error))))
        return ToolError(error);
    // The card layer tells what went wrong in its own "Error: " line.
    return WriteCardFile(argv[2], SaveFile::kName, SaveFileStat(), SaveFileImage(payload, banner, icon)) ? 0 : 1;
}

int Verify(int argc, char** argv)
{
    std::vector<CardFolderEntry> entries;
    if (!ReadCardFolder(argv[2], entries, true)) {
        OSReport("Error: cannot list the slot folder \"%s\"\n", argv[2]);
        return 1;
    }
    const u32 size = argc == 4 ? static_cast<u32>(std::strtoul(argv[3], nullptr, 10)) : 0;
    for (const CardFolderEntry& e : entries) {
        if (e.name != SaveFile::kName)
            continue;
        std::string why = "the card file is damaged";
        if (e.damaged || !VerifySaveFile(e.stat, e.image, size, why)) {
            OSReport("Error: %s: %s\n", SaveFile::kName, why.c_str());
            return 1;
        }
        std::printf("%s: a valid save of %u payload bytes\n", SaveFile::kName,
            static_cast<u32>(ReadBE32(e.image.data() + SaveFile::kTotalHeaderSize)));
        return 0;
    }
    OSReport("Error: %s: no save file in \"%s\"\n", SaveFile::kName, argv[2]);
    return 1;
}

int Art(char** argv)
{
    std::string text, error;
    if (!ReadInputFile(argv[2], text, error))
        return ToolError(error);
    std::vector<u8> bytes;
    if (!CardArtFromSource(text, bytes, error))
        return ToolError(std::string(argv[2]) + ": " + error);
    if (!WriteOutputFile(argv[3], bytes, error))
        return ToolError(error);
    return 0;
}

int Run(int argc, char** argv)
{
    if (argc >= 4 && argc <= 6 && argc != 5 && std::strcmp(argv[1], "save") == 0)
        return Save(argc, argv);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "verify") == 0)
        return Verify(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "art") == 0)
        return Art(argv);
    if (argc != 3 || (std::strcmp(argv[1], "list") != 0 && std::strcmp(argv[1], "dump") != 0))
        return Usage();
    const bool dump = std::strcmp(argv[1], "dump") == 0;
    std::vector<CardFolderEntry> entries;
    if (!ReadCardFolder(argv[2], entries, dump)) {
        OSReport("Error: cannot list the slot folder \"%s\"\n", argv[2]);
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

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
