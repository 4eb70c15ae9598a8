// Fuzz target for the memory card's host file reader: the input becomes a card file in a temporary slot folder,
// which is mounted, opened, its status read and its whole image read through the card service. Input layout:
// bytes 0-63 the file's header, 64-67 a big-endian count of zero bytes to append (at most 64 KiB, so files of a
// valid length fit in a short input), then the start of the image. Nothing may crash, hang or read outside its
// buffers, and a file that does not check out must read as zeros.
#include "engine/global/src/core/zkEndian.h"
#include "platform/card/CARD.h"
#include "platform/card/CARDFile.h"
#include "platform/card/CARDTest.h"
#include "platform/vi/VI.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

s32 s_result = 1;

void Done(s32, s32 result)
{
    s_result = result;
}

// The slot folder, made once and removed at exit (a plain array: it outlives every exit handler).
char s_dir[] = "/tmp/zkcardfuzzXXXXXX";

std::string SlotDir()
{
    static const bool made = [] {
        if (mkdtemp(s_dir) == nullptr)
            std::abort();
        std::atexit([] {
            unlink((std::string(s_dir) + "/f.card").c_str());
            rmdir(s_dir);
        });
        return true;
    }();
    (void)made;
    return s_dir;
}

void WriteInput(const uint8_t* data, size_t size)
{
    const std::string path = SlotDir() + "/f.card";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    const size_t header = size < CARD_FILE_HEADER_SIZE ? size : CARD_FILE_HEADER_SIZE;
    std::vector<u8> file(data, data + header);
    if (size >= CARD_FILE_HEADER_SIZE + 4) {
        file.insert(file.end(), data + CARD_FILE_HEADER_SIZE + 4, data + size);
        file.resize(file.size() + (ReadBE32(data + CARD_FILE_HEADER_SIZE) & 0xFFFFu));
    }
    if (write(fd, file.data(), file.size()) != ssize_t(file.size()))
        std::abort();
    close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool once = [] {
        VISetHeadless(true);
        CARDInit();
        return true;
    }();
    (void)once;
    WriteInput(data, size);
    CARDTestReset();
    CARDSetSlotDir(0, SlotDir().c_str());
    CARDMountAsync(0, nullptr, &Done);
    VIWaitForRetrace();
    if (s_result != CARD_READY)
        std::abort();

    CARDStat stat;
    CARDFileInfo info;
    if (CARDOpen(0, "f", &info) != CARD_READY || CARDGetStatus(0, info.fileNo, &stat) != CARD_READY)
        std::abort();
    std::vector<u8> image(info.length);
    s_result = 1;
    if (CARDReadAsync(&info, image.data(), s32(image.size()), 0, &Done) != CARD_READY)
        std::abort();
    VIWaitForRetrace();
    if (s_result != CARD_READY)
        std::abort();

    // A file whose header does not check out reads as zeros with a zeroed status.
    CARDStat decoded;
    const bool sound = CARDDecodeHeader(data, size, size >= CARD_FILE_HEADER_SIZE + 4
        ? size - 4 + (ReadBE32(data + CARD_FILE_HEADER_SIZE) & 0xFFFFu) : size, &decoded);
    if (!sound) {
        for (const u8 b : image) {
            if (b != 0)
                std::abort();
        }
        if (stat.iconAddr != 0 || stat.bannerFormat != 0)
            std::abort();
    }
    CARDUnmount(0);
    return 0;
}
