// The engine's own start-up and its CRC-32 (memory-card saves, change detection, keys built piece by piece).
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <array>

// The engine's start-up: the first call of the game's start-up sequence, made once.
void zkInit();

// The steps zkInit runs, in this order. zkInit runs zkGetInitSteps(); tests run the sequence with their own.
struct zkInitSteps {
    void (*pInitMemory)();   // the heaps
    bool (*pPreStartup)();   // the graphics platform's pre-start-up; its result is ignored
    void (*pInitTicker)();
    void (*pInitRandom)();   // seeds the Mersenne generator with its fixed value
    void (*pInitFileSystem)(); // host or disc files, the file pools and the request queue
};
const zkInitSteps& zkGetInitSteps();
void zkRunInitSteps(const zkInitSteps& steps);

// The reflected CRC-32 table (polynomial 0xEDB88320), built by the compiler.
extern const std::array<u32, 256> crcTable;

// The standard CRC-32 (IEEE 802.3, zlib) of `size` bytes at `data`, fed in address order. 0 for size 0.
u32 zkChecksum32(const void* data, u32 size);

// The same CRC fed over several calls. Feeding a range through ChecksumData from a fresh object gives exactly
// zkChecksum32 of that range.
class RunningChecksum {
public:
    void ChecksumData(const void* pData, u32 nDataLen);
    // Feeds the four bytes of `nData` most significant first, whatever the machine's byte order.
    void ChecksumInt(u32 nData);
    // The CRC of everything fed so far (0 for nothing).
    u32 GetChecksum() const { return ~m_nChecksum; }

    u32 m_nChecksum = 0xFFFFFFFFu; // the running register; the CRC is its complement
};
