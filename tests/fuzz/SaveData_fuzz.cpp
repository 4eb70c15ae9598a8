// Fuzz target for the save data readers. The first byte picks the reader by its parity. Even: the payload loader
// on a fresh game's payload with the input overlaid (bytes 1-2, big-endian, give where the rest goes), so every
// field is reachable: a rejected payload must leave the game's bytes unchanged, an accepted one must save again
// byte for byte. Odd: the banner and icon reader on the rest of the input as a texture file.
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/SaveFile.h"
#include "platform/dvd/DVD.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

GameInfoManager& Manager()
{
    static GameInfoManager* s_info = [] {
        // An empty disc: the option files' defaults.
        static std::string disc = (std::filesystem::temp_directory_path() / "zkfuzzsaveXXXXXX").string();
        if (mkdtemp(disc.data()) == nullptr)
            std::abort();
        std::atexit([] { std::filesystem::remove_all(disc); });
        DVDSetRoot(disc.c_str());
        zkInitMemory();
        zkInitFileSystem();
        return GameInfoManager::CreateInstance();
    }();
    return *s_info;
}

std::vector<u8> Payload(const GameInfoManager& info)
{
    std::vector<u8> bytes(info.GetMemoryCardDataSize());
    info.GetMemoryCardData(bytes.data());
    return bytes;
}

void FuzzPayload(const uint8_t* data, size_t size)
{
    GameInfoManager& info = Manager();
    static const std::vector<u8> fresh = Payload(info);
    std::vector<u8> input = fresh;
    if (size >= 2) {
        const size_t at = ReadBE16(data) % input.size();
        const size_t n = std::min(size - 2, input.size() - at);
        std::memcpy(input.data() + at, data + 2, n);
    }
    const std::vector<u8> before = Payload(info);
    if (!info.SetMemoryCardData(input.data())) {
        if (Payload(info) != before)
            std::abort(); // a rejected payload changed the game
        return;
    }
    if (Payload(info) != input)
        std::abort(); // an accepted payload does not save again as it was
    info.SetMemoryCardData(fresh.data());
}

void FuzzImage(const uint8_t* data, size_t size)
{
    std::vector<u8> file(data, data + size); // exactly the input's bytes, so reads past them show
    static u8 banner[SaveFile::kBannerSize];
    static u8 icon[SaveFile::kIconSize];
    const u8* p = file.empty() ? nullptr : file.data();
    if (SaveFile::CopyFirstImage(p, static_cast<u32>(size), banner, sizeof banner)) {
        const u32 pixels = ReadBE32(p + ReadBE32(p + ReadBE32(p + 8)) + 8);
        if (std::memcmp(banner, p + pixels, sizeof banner) != 0)
            std::abort();
    }
    SaveFile::CopyFirstImage(p, static_cast<u32>(size), icon, sizeof icon);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        FuzzPayload(data + 1, size - 1);
    else
        FuzzImage(data + 1, size - 1);
    return 0;
}
