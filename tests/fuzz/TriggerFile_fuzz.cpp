// Fuzz target for trigger files: the input is read as a ".trg" file and set up on two clips named like the seeds'
// ("run" and "kick"), then each clip is played through so every installed trigger fires and runs its script.
// Natives pop what they are given. Nothing may crash, read outside its data or leak.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/triggers/AnimTagScriptInterpreter.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"
#include "tools/sanim/SAnimWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

u32 s_sum = 0;  // keeps every value read

class FuzzTagScript : public AnimTagScriptInterpreter {
public:
    FuzzTagScript() : AnimTagScriptInterpreter(10) {}
    void DoFunctionCall(u32 func) override
    {
        if (func > 5) {
            UnknownNative(func);
            return;
        }
        PopWord();
        s_sum += PopWord();
        s_sum += static_cast<u32>(PopString()[0]);
    }
    void TriggerFired(u32 trigger) override { s_sum += trigger; }
};

// The clip file with "run" and "kick", written once.
const std::vector<u8>& ClipFile()
{
    static const std::vector<u8> bytes = [] {
        ChunkWriter w;
        for (const char* name : {"run", "kick"}) {
            ClipDesc c;
            c.mName = name;
            c.mNumKeys = 30;
            c.mNodes.resize(1);
            WriteClip(w, c);
        }
        return w.Data();
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cInventory<cSAnim> clips;
    const std::vector<u8>& file = ClipFile();
    void* block = zkMalloc(file.size(), 32, false);
    std::memcpy(block, file.data(), file.size());
    clips.AddBlock(block, static_cast<u32>(file.size()), "fuzz clips");

    FuzzTagScript script;
    const BinaryTriggerFile trg(data, static_cast<u32>(size), "fuzz.trg");
    if (script.SetupAnimationTriggers(trg, &clips)) {
        for (ListEntry<cSAnim*>* e = clips.m_lItemList.m_Head; e != nullptr; e = e->next) {
            cPN_SAnimController c(e->entry, nullptr, PM_HOLD, nullptr, 0, false);
            c.Update(0.5f);
            c.Update(0.6f);
        }
    }
    return static_cast<int>(s_sum & 0);
}
