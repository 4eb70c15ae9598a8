// A save's service time: the memory-card layer writing a save file's status, header and data through the card
// service (each step a whole-file write to a temporary file, flush, rename and folder flush) in a slot folder
// under /tmp. Reported per save; the argument is the save data's size in bytes.
#include "engine/qorra/src/card/MemCard.h"
#include "platform/card/CARDTest.h"
#include "platform/vi/VI.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

struct Done {
    s32 result = 1;
    s32 On(u32, s32 r, void*)
    {
        result = r;
        return 0;
    }
};

// Runs retraces until the callable has reported (a step takes one or two).
s32 Wait(Done& done)
{
    for (int i = 0; i < 4 && done.result == 1; ++i)
        VIWaitForRetrace();
    return done.result;
}

void BM_MemCardSave(benchmark::State& state)
{
    char pattern[] = "/tmp/zkcardbenchXXXXXX";
    const std::string dir = mkdtemp(pattern);
    VISetHeadless(true);
    CARDTestReset();
    CARDInit();
    CARDSetSlotDir(0, dir.c_str());
    MemCard& card = g_MemCards[0];
    card = MemCard(0);
    Done done;
    const MemCardFunctor cb(&done, &Done::On);

    card.BeginCardAccess(cb);
    if (Wait(done) != CARD_READY) {
        state.SkipWithError("mount failed");
        return;
    }
    const u32 dataSize = static_cast<u32>(state.range(0));
    MemCard::ICON_CONFIG cfg;
    cfg.BannerFormat = 2;
    cfg.IconCount = 1;
    cfg.IconFormat = 2;
    cfg.IconSpeeds[0] = 3;
    MemCard::MC_FILE* pFile = nullptr;
    done.result = 1;
    card.CreateFile("bench", dataSize, &cfg, pFile, cb);
    if (Wait(done) != CARD_READY) {
        state.SkipWithError("create failed");
        return;
    }
    std::vector<u8> header(pFile->TotalHeaderSize, 0x11);
    std::vector<u8> data(card.AlignBytesToSectorSize(dataSize), 0x22);

    for (auto _ : state) {
        done.result = 1;
        card.WriteFileIconData(pFile, header.data(), cb);
        Wait(done);
        done.result = 1;
        card.InternalWriteFile(pFile, data.data(), dataSize, pFile->TotalHeaderSize, cb);
        if (Wait(done) != CARD_READY) {
            state.SkipWithError("save failed");
            break;
        }
        data[0]++;
    }
    card.CloseFile(pFile);
    CARDTestReset();
    card = MemCard(0);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MemCardSave)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);

} // namespace
