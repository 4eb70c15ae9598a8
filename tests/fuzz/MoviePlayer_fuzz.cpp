// Fuzz target for the movie player's read ring: the input is a movie file on a temporary disc, opened, preloaded
// (looping when its last byte is odd) and decoded for up to 40 frames, its queued reads completing in the file
// system's service step. Nothing may crash, read or write outside the ring's buffers, wait for ever or leak.
#include "engine/global/src/core/zkFile.h"
#include "engine/qorra/src/thp/THPSimple.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The most memory a fuzzed movie may ask for; larger ones are refused here, as the game's heap would.
constexpr u32 kMaxNeed = 8u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    zkFuzzWriteFile("movie.thp", data, size);
    if (!THPSimpleInit(THP_MODE_NO_SOUND))
        std::abort(); // the last input left the player initialised
    if (THPSimpleOpen("movie.thp")) {
        THPVideoInfo video = {};
        const u32 need = THPSimpleCalcNeedMemory();
        if (THPSimpleGetVideoInfo(&video) && need <= kMaxNeed && u64(video.xSize) * video.ySize <= (1u << 20)) {
            std::vector<u8> ring(need + 32);
            const size_t pixels = size_t(video.xSize) * video.ySize;
            std::vector<u8> y(pixels), u(pixels / 4 + 1), v(pixels / 4 + 1);
            u8* aligned = ring.data() + (32 - reinterpret_cast<uintptr_t>(ring.data()) % 32) % 32;
            if (THPSimpleSetBuffer(aligned, y.data(), u.data(), v.data()) && THPSimplePreLoad(data[size - 1] & 1)) {
                for (int frame = 0; frame < 40; ++frame)
                    if (THPSimpleDecode(0) == THP_DECODE_NO_FRAME)
                        break;
                THPSimpleLoadStop();
            }
        }
        if (!THPSimpleClose())
            std::abort(); // a read left in flight, or the player still fetching
    }
    THPSimpleQuit();
    return 0;
}
