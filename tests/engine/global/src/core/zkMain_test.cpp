// Engine start-up order and the CRC-32.
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTicker.h"
#include "engine/qorra/src/glPlat/glplatPreStartup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Kept at namespace scope because the steps are plain function pointers: the lambdas that stand in
// for them cannot capture anything.
std::vector<std::string> s_steps;

} // namespace

TEST(zkInit, RunsItsStepsInOrder)
{
    const zkInitSteps& real = zkGetInitSteps();
    // Comparing addresses checks the wiring of the real table without running it.
    EXPECT_EQ(&zkInitMemory, real.pInitMemory);
    EXPECT_EQ(&glplatPreStartup, real.pPreStartup);
    EXPECT_EQ(&zkInitTicker, real.pInitTicker);
    EXPECT_EQ(&zkInitRandom, real.pInitRandom);
    EXPECT_EQ(&zkInitFileSystem, real.pInitFileSystem);
    EXPECT_TRUE(glplatPreStartup());

    s_steps.clear();
    // The initialisers fill the fields by position, so they must stay in the order in which
    // zkInitSteps declares them.
    const zkInitSteps fake = {
        [] { s_steps.push_back("memory"); },
        [] {
            s_steps.push_back("glplat");
            return false; // ignored
        },
        [] { s_steps.push_back("ticker"); },
        [] { s_steps.push_back("random"); },
        [] { s_steps.push_back("files"); },
    };
    zkRunInitSteps(fake);
    // All five names appear although the second step returned false, so a failed pre-startup does
    // not stop the sequence.
    EXPECT_EQ((std::vector<std::string>{"memory", "glplat", "ticker", "random", "files"}), s_steps);

    // The real sequence can run (the heaps are built once; a second call changes nothing).
    zkInit();
    zkInit();
    EXPECT_TRUE(s_MemoryInitialized);
}

TEST(zkChecksum32, MatchesTheStandardCrc)
{
    const struct {
        const char* text;
        u32 crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases) {
        // The terminating zero is left out of the sum.
        const u32 n = static_cast<u32>(std::strlen(c.text));
        EXPECT_EQ(c.crc, zkChecksum32(c.text, n)) << c.text;
        // The one-call function and the incremental object must give the same result for the same
        // bytes.
        RunningChecksum running;
        running.ChecksumData(c.text, n);
        EXPECT_EQ(c.crc, running.GetChecksum()) << c.text;
    }
    EXPECT_EQ(0u, RunningChecksum().GetChecksum());
}

TEST(RunningChecksum, SplitUnalignedAndIntFeedsAgree)
{
    // The 8-byte alignment makes the offset of 3 a known misalignment; 3 + 37 = 40 bytes fit in
    // the 64.
    alignas(8) u8 buffer[64];
    u8 aligned[37];
    // Multiplying by 37 gives 37 different byte values modulo 256, so a skipped or swapped byte
    // alters the input. For example, i = 7 gives 264, stored as 8.
    for (u32 i = 0; i < sizeof aligned; ++i)
        aligned[i] = static_cast<u8>(i * 37 + 5);
    std::memcpy(buffer + 3, aligned, sizeof aligned); // 3 bytes past a 4-byte boundary
    const u32 whole = zkChecksum32(aligned, sizeof aligned);
    EXPECT_EQ(whole, zkChecksum32(buffer + 3, sizeof aligned));

    RunningChecksum unaligned;
    unaligned.ChecksumData(buffer + 3, sizeof aligned);
    EXPECT_EQ(whole, unaligned.GetChecksum());

    RunningChecksum pieces;
    // Feeds of 5, 0 and 32 bytes cover the same 37 bytes. The empty feed must leave the running
    // state unchanged, and the last one starts at an offset that is not a multiple of four.
    pieces.ChecksumData(aligned, 5);
    pieces.ChecksumData(aligned + 5, 0);
    pieces.ChecksumData(aligned + 5, 32);
    EXPECT_EQ(whole, pieces.GetChecksum());

    // The value's bytes go in most significant first, whatever the machine.
    const u8 bytes[] = {0x01, 0x02, 0x03, 0x04};
    RunningChecksum fromInt;
    fromInt.ChecksumInt(0x01020304u);
    EXPECT_EQ(zkChecksum32(bytes, 4), fromInt.GetChecksum());
}
