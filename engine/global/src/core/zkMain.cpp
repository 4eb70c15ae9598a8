// Engine start-up and the table-driven CRC-32.
#include "engine/global/src/core/zkMain.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTicker.h"
#include "engine/qorra/src/glPlat/glplatPreStartup.h"

namespace {

// Computes a reflected CRC-32 one byte at a time through a 256-entry table, and runs the engine's
// start-up steps in a fixed order. The table is a compile-time constant, so checksums do not
// depend on zkInit having run. One-shot and running checksums share the same byte step and start
// from all ones; the final complement is applied only when a result is read.
constexpr std::array<u32, 256> MakeCrcTable()
{
    std::array<u32, 256> table{};
    for (u32 i = 0; i < 256; ++i) {
        u32 c = i;
        for (int round = 0; round < 8; ++round)
            c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    return table;
}

// The low byte of the register, mixed with the input byte, picks the entry; the other 24 bits move
// down.
inline u32 CrcByte(u32 reg, u8 b)
{
    return crcTable[(reg ^ b) & 0xFFu] ^ (reg >> 8);
}

u32 CrcBytes(u32 reg, const u8* p, u32 n)
{
    // Eight bytes a turn, then the rest; the same result as one byte at a time.
    for (; n >= 8; n -= 8, p += 8) {
        // Each step needs the register left by the one before, so these lines must stay in order.
        reg = CrcByte(reg, p[0]);
        reg = CrcByte(reg, p[1]);
        reg = CrcByte(reg, p[2]);
        reg = CrcByte(reg, p[3]);
        reg = CrcByte(reg, p[4]);
        reg = CrcByte(reg, p[5]);
        reg = CrcByte(reg, p[6]);
        reg = CrcByte(reg, p[7]);
    }
    for (; n > 0; --n, ++p)
        reg = CrcByte(reg, *p);
    return reg;
}

const zkInitSteps s_initSteps = {&zkInitMemory, &glplatPreStartup, &zkInitTicker, &zkInitRandom, &zkInitFileSystem};

} // namespace

// Built by the compiler, stored as a constant of the program.
constinit const std::array<u32, 256> crcTable = MakeCrcTable();
static_assert(MakeCrcTable()[1] == 0x77073096u && MakeCrcTable()[255] == 0x2D02EF8Du);

const zkInitSteps& zkGetInitSteps()
{
    return s_initSteps;
}

void zkRunInitSteps(const zkInitSteps& steps)
{
    steps.pInitMemory();
    (void)steps.pPreStartup();
    steps.pInitTicker();
    steps.pInitRandom();
    steps.pInitFileSystem();
}

void zkInit()
{
    zkRunInitSteps(zkGetInitSteps());
}

u32 zkChecksum32(const void* data, u32 size)
{
    // Equals the complement of the untouched register, and data is never read.
    if (size == 0)
        return 0;
    return ~CrcBytes(0xFFFFFFFFu, static_cast<const u8*>(data), size);
}

void RunningChecksum::ChecksumData(const void* pData, u32 nDataLen)
{
    if (nDataLen == 0)
        return;
    // Kept uncomplemented so that the next call can continue from it.
    m_nChecksum = CrcBytes(m_nChecksum, static_cast<const u8*>(pData), nDataLen);
}

void RunningChecksum::ChecksumInt(u32 nData)
{
    // 0x01020304 is fed as 01, 02, 03, 04, whereas ChecksumData over the same word in
    // little-endian memory would feed 04 first.
    m_nChecksum = CrcByte(m_nChecksum, static_cast<u8>(nData >> 24));
    m_nChecksum = CrcByte(m_nChecksum, static_cast<u8>(nData >> 16));
    m_nChecksum = CrcByte(m_nChecksum, static_cast<u8>(nData >> 8));
    m_nChecksum = CrcByte(m_nChecksum, static_cast<u8>(nData));
}
