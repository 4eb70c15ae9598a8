// Installing trigger files and firing their triggers.
#include "engine/global/src/triggers/AnimTagScriptInterpreter.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"

#include <cstring>

// Binds the triggers of a file to animation clips and runs their scripts when the clips reach
// them. Setup copies the byte code, checks it by attaching it, and only then gives matching clips
// callbacks whose parameter is the address of an AnimTagCBInfo. When a callback fires, that record
// leads back to the interpreter, the byte code and the script offset. Records and installed copies
// live until the destructor, so the interpreter must outlast the clips' use of those callbacks.
AnimTagScriptInterpreter::AnimTagScriptInterpreter(u32 stackSize) : InterpreterCore(stackSize)
{
}

AnimTagScriptInterpreter::~AnimTagScriptInterpreter()
{
    while (m_pInfoList != nullptr) {
        // The link is read before Free, since the slot belongs to the pool afterwards.
        AnimTagCBInfo* next = m_pInfoList->next;
        m_AnimTagSlotPool.Free(m_pInfoList);
        m_pInfoList = next;
    }
    for (u32 i = 0; i < m_BytecodeCount; ++i)
        zkFree(m_ppBytecode[i]);
}

bool AnimTagScriptInterpreter::SetupAnimationTriggers(const char* pFileName, cInventory<cSAnim>* pInventory)
{
    const BinaryTriggerFile file(pFileName);
    return SetupAnimationTriggers(file, pInventory);
}

bool AnimTagScriptInterpreter::Attach(const u8* pBytecode, u32 size)
{
    // A failed load clears m_pAttached, so the next scripted trigger loads its own byte code again
    // instead of relying on what the machine holds.
    m_pAttached = LoadByteCode(pBytecode, size) ? pBytecode : nullptr;
    return m_pAttached != nullptr;
}

bool AnimTagScriptInterpreter::SetupAnimationTriggers(const BinaryTriggerFile& file, cInventory<cSAnim>* pInventory)
{
    if (!file.IsValid()) {
        zkPrintf("Error: no triggers installed from %s\n", file.GetName());
        return false;
    }
    if (m_BytecodeCount >= kMaxBytecodes) {
        zkPrintf("Error: trigger file %s refused: %u trigger files are set up already\n", file.GetName(),
                 kMaxBytecodes);
        return false;
    }
    // The copy stays for the match, beside the file still loaded: a byte code the heap cannot hold is refused
    // rather than exhausting it.
    const u32 size = file.GetByteCodeSize();
    if (!zkCanAllocate(size, 8)) {
        zkPrintf("Error: trigger file %s refused: its byte code of %u bytes does not fit in memory (largest free "
                 "block %u); no triggers installed\n",
                 file.GetName(), size, zkLargestFreeBlock());
        return false;
    }
    // The byte code is checked by attaching it, and every script offset against its code, before anything is
    // installed.
    u8* pCopy = static_cast<u8*>(zkMalloc(size, 8, false));
    std::memcpy(pCopy, file.GetByteCode(), size);
    bool ok = Attach(pCopy, size);
    for (u32 i = 0; ok && i < file.GetTriggerCount(); ++i) {
        const u32 offset = file.GetTrigger(i).m_ScriptFuncOffset;
        // Offsets must be even and leave two bytes to read: with 100 bytes of code 98 passes, 99
        // and 100 do not. The 64-bit sum keeps 0xFFFFFFFE + 2 from wrapping to 0.
        if (offset != TriggerFile::NO_SCRIPT && ((offset & 1u) != 0 || u64(offset) + 2 > CodeSize())) {
            zkPrintf("Error: trigger %u of %s enters its script at 0x%X, outside %u bytes of code\n", i,
                     file.GetName(), offset, CodeSize());
            ok = false;
        }
    }
    if (!ok) {
        zkPrintf("Error: no triggers installed from %s\n", file.GetName());
        // Attached code is recognised by address alone, so the address has to be forgotten before
        // the copy is freed.
        if (m_pAttached == pCopy)
            m_pAttached = nullptr;
        zkFree(pCopy);
        return false;
    }
    // Nothing below refuses the file, so the copy is now kept for the destructor to free.
    m_ppBytecode[m_BytecodeCount++] = pCopy;

    for (ListEntry<cSAnim*>* e = pInventory->m_lItemList.m_Head; e != nullptr; e = e->next) {
        cSAnim* pClip = e->entry;
        const TriggerAnimRecord* pAnim = file.FindAnim(pClip->GetHashID());
        if (pAnim == nullptr)
            continue;
        const f32 keys = static_cast<f32>(static_cast<u32>(pClip->GetNumKeys()));
        for (u32 t = 0; t < pAnim->m_TriggerCount; ++t) {
            const TriggerRecord record = file.GetTrigger(pAnim->m_TriggerOffset + t);
            auto* pInfo = static_cast<AnimTagCBInfo*>(m_AnimTagSlotPool.Allocate());
            *pInfo = {this, {record.m_Trigger, record.m_ScriptFuncOffset}, pCopy, size, m_pInfoList};
            m_pInfoList = pInfo;
            // The callback time is a fraction of the clip: frame 15 of 60 keys gives 0.25.
            pClip->CreateCallback(record.m_Frame / keys, reinterpret_cast<uintptr_t>(pInfo), &AnimControllerCB);
        }
    }
    return true;
}

void AnimTagScriptInterpreter::AnimControllerCB(uintptr_t param)
{
    const AnimTagCBInfo* pInfo = reinterpret_cast<const AnimTagCBInfo*>(param);
    AnimTagScriptInterpreter* pInterp = pInfo->pAnimTagScript;
    if (pInfo->ScriptInfo.ScriptFuncOffset != TriggerFile::NO_SCRIPT) {
        // Each trigger runs in its own file's byte code; the machine re-attaches only when that changes.
        if (pInterp->m_pAttached == pInfo->pBytecode || pInterp->Attach(pInfo->pBytecode, pInfo->BytecodeSize))
            pInterp->CallFunctionAt(pInfo->ScriptInfo.ScriptFuncOffset);
    }
    // Reached also for a trigger without a script or whose byte code failed to attach, so the id
    // is reported either way.
    pInterp->TriggerFired(pInfo->ScriptInfo.Trigger);
}

void AnimTagScriptInterpreter::TriggerFired(u32)
{
}
