// The animation-tag script machine: installs a trigger file's triggers as timed callbacks on a character kind's
// clips and, when a clip controller passes one, runs the trigger's script function and reports the trigger id.
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/script/InterpreterCore.h"

#include <cstdint>

class cSAnim;
template <typename T>
class cInventory;
class BinaryTriggerFile;
class AnimTagScriptInterpreter;

// One installed trigger; its address is the parameter of the clip callback.
struct AnimTagCBInfo {
    struct Script {
        u32 Trigger;           // the trigger id
        u32 ScriptFuncOffset;  // code offset of its script function, or TriggerFile::NO_SCRIPT
    };
    AnimTagScriptInterpreter* pAnimTagScript;
    Script ScriptInfo;
    const u8* pBytecode;       // the byte code of the trigger's own file
    u32 BytecodeSize;
    AnimTagCBInfo* next;       // every record the interpreter handed out
};

class AnimTagScriptInterpreter : public InterpreterCore {
public:
    static constexpr u32 kMaxBytecodes = 32;

    explicit AnimTagScriptInterpreter(u32 stackSize);
    // Frees every info record and byte-code copy (the clips' callback lists go with their inventories).
    ~AnimTagScriptInterpreter() override;

    // Installs the triggers of `pFileName` on the clips of `pInventory` and keeps a copy of its byte code.
    // Returns false, installing nothing, when the file is missing or malformed (a range outside the file, a bad
    // byte-code image, a script offset outside its code), when its byte code does not fit in the heap or when
    // kMaxBytecodes files are set up already; each is reported with "Error: ".
    bool SetupAnimationTriggers(const char* pFileName, cInventory<cSAnim>* pInventory);
    // The same for a file already read.
    bool SetupAnimationTriggers(const BinaryTriggerFile& file, cInventory<cSAnim>* pInventory);

    // The clip callback of every installed trigger: `param` is the address of its AnimTagCBInfo. Runs the
    // trigger's script function in its own file's byte code, then TriggerFired with its id.
    static void AnimControllerCB(uintptr_t param);

    // A trigger passed; nothing in this class.
    virtual void TriggerFired(u32 trigger);

    u32 GetBytecodeCount() const { return m_BytecodeCount; }

private:
    bool Attach(const u8* pBytecode, u32 size);

    SlotPool<AnimTagCBInfo> m_AnimTagSlotPool{16, 16};
    AnimTagCBInfo* m_pInfoList = nullptr;
    u8* m_ppBytecode[kMaxBytecodes] = {};
    u32 m_BytecodeCount = 0;
    const u8* m_pAttached = nullptr;  // the byte code loaded in the machine, or null
};
