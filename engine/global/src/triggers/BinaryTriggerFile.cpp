// Reading and checking trigger files.
#include "engine/global/src/triggers/BinaryTriggerFile.h"

#include "engine/global/src/core/zkAlgorithm.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"

#include <cstring>

using namespace TriggerFile;

// Loads or copies a trigger file into memory, checks its layout and serves its records. Both
// constructors lead to Check, which converts the clip records to native order and sets m_bValid
// only as its last step; a file that cannot be read never gets that far. Trigger records stay
// big-endian in the file data and are converted on each GetTrigger call.
BinaryTriggerFile::BinaryTriggerFile(const char* pFileName) : m_pName(pFileName)
{
    m_pFileData = static_cast<u8*>(zkLoadEntireFile(pFileName, &m_FileSize, 32, AllocateEnd));
    if (m_pFileData == nullptr) {
        zkPrintf("Error: trigger file %s cannot be read\n", pFileName);
        m_FileSize = 0;
        return;
    }
    Check();
}

BinaryTriggerFile::BinaryTriggerFile(const void* pData, u32 size, const char* pName) : m_pName(pName)
{
    m_FileSize = size;
    // An empty input still gets a one-byte block; Check then refuses it for being shorter than the
    // header.
    m_pFileData = static_cast<u8*>(zkMalloc(size == 0 ? 1 : size, 32, true));
    if (size > 0)
        std::memcpy(m_pFileData, pData, size);
    Check();
}

BinaryTriggerFile::~BinaryTriggerFile()
{
    zkFree(m_pFirstAnim);
    zkFree(m_pFileData);
}

void BinaryTriggerFile::Check()
{
    if (m_FileSize < HEADER_SIZE) {
        zkPrintf("Error: trigger file %s is too small (%u bytes)\n", m_pName, m_FileSize);
        return;
    }
    m_AnimCount = ReadBE16(m_pFileData + HEADER_ANIM_COUNT);
    m_BytecodeOffset = ReadBE16(m_pFileData + HEADER_BYTECODE_OFFSET);
    m_FirstTrigger = HEADER_SIZE + m_AnimCount * ANIM_RECORD_SIZE;
    // Equality with m_FirstTrigger is allowed and means no triggers; an offset equal to the file
    // size is not, so valid byte code has at least one byte.
    if (m_BytecodeOffset < m_FirstTrigger || m_BytecodeOffset >= m_FileSize) {
        zkPrintf("Error: trigger file %s puts its byte code at %u, outside %u to %u\n", m_pName, m_BytecodeOffset,
                 m_FirstTrigger, m_FileSize);
        return;
    }
    // With 3 clips the triggers start at 12 + 3 * 8 = 36; byte code at 84 leaves 48 bytes, or 4
    // triggers. A remainder under 12 bytes is ignored.
    m_TriggerCount = (m_BytecodeOffset - m_FirstTrigger) / TRIGGER_RECORD_SIZE;
    m_pFirstAnim = static_cast<TriggerAnimRecord*>(
        zkMalloc((m_AnimCount == 0 ? 1 : m_AnimCount) * sizeof(TriggerAnimRecord), 8, true));
    for (u32 i = 0; i < m_AnimCount; ++i) {
        const u8* p = m_pFileData + HEADER_SIZE + i * ANIM_RECORD_SIZE;
        TriggerAnimRecord& r = m_pFirstAnim[i];
        r = {ReadBE32(p), ReadBE16(p + 4), ReadBE16(p + 6)};
        // Of 4 triggers, first 2 with count 2 passes; first 3 with count 2 would end at 5 and is
        // refused.
        if (u32(r.m_TriggerOffset) + r.m_TriggerCount > m_TriggerCount) {
            zkPrintf("Error: trigger file %s gives clip 0x%08x triggers %u to %u of %u\n", m_pName, r.m_AnimNameHash,
                     r.m_TriggerOffset, u32(r.m_TriggerOffset) + r.m_TriggerCount, m_TriggerCount);
            return;
        }
    }
    m_bValid = true;
}

const TriggerAnimRecord* BinaryTriggerFile::FindAnim(u32 hash) const
{
    // After a failed check the clip table may be absent or only partly filled.
    if (!m_bValid)
        return nullptr;
    return zkBSearch(hash, m_pFirstAnim, static_cast<int>(m_AnimCount));
}

TriggerRecord BinaryTriggerFile::GetTrigger(u32 index) const
{
    // Index 2 with the triggers starting at 36 reads from byte 60.
    const u8* p = m_pFileData + m_FirstTrigger + index * TRIGGER_RECORD_SIZE;
    return {ReadBEF32(p), ReadBE32(p + 4), ReadBE32(p + 8)};
}
