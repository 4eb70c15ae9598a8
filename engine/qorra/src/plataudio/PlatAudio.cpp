// Platform audio: start-up and shut-down, the two sound stacks and their groups, the sample window cache that
// feeds streamed pushes, the diagnostics, and the PC host's output and frame stepping.
#include "engine/qorra/src/plataudio/PlatAudio_local.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "platform/ar/AR.h"
#include "platform/os/OS.h"
#include "platform/snd/sndHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PlatAudio {
namespace {

// Initialize reserves audio RAM for two stacks and starts the kit, SetupSoundBuffers loads the
// bank files, and LoadSoundGroup and UnloadSoundGroup push and pop groups. The group count of a
// stack and the stackEnum and uLoadOrder of its groups describe the same order and must change
// together. A streamed push draws its sample bytes through a callback served by a helper that
// lives only for that push. StartHost must choose the PC output before the kit is installed;
// StepHost then advances a kit that is stepped by frames.
struct STACK {
    void* workMem = nullptr;  // kit work memory of an added stack (owned)
    s32 id = -1;              // kit stack id
    u32 stackSize = 0;        // bytes of audio RAM
    u32 numGroupsOnStack = 0;
    u32 aramAddr = 0;         // its audio-RAM block, 0 for none
};

// The primary stack is the kit's own (id -2); it takes audio RAM up to 0x471000.
const u32 gPrimaryStackSize = 0x471000u - ARGetBaseAddress();
STACK stack_list[kNumStacks];
bool s_initialized = false;
u32 s_arBlockTable[2];

// The sample file streamed from, open from its first streamed push until shut-down.
zkFile* m_pFile = nullptr;
bool m_bFileOpened = false;
// The caller's pointer, not a copy: the text must stay valid while the file is open, because
// SampleFile compares against it.
const char* m_szFileName = nullptr;

// The PC host: a frame-stepped kit moves on by whole blocks of the frames' time.
bool s_stepByFrame = true;
// Sample frames owed but not yet making up a whole block, kept for the next StepHost.
f64 s_carryFrames = 0.0;

f32 SecondsSince(u64 start)
{
    // Ticks are subtracted as integers before the conversion, so a short span keeps its precision
    // however large the clock value is.
    return static_cast<f32>(static_cast<f64>(OSGetTime() - start) / OS_TIMER_CLOCK);
}

void* kitAlloc(size_t bytes)
{
    return zkMalloc(bytes, 32, false);
}

void kitFree(void* p)
{
    zkFree(p);
}

// The window cache of the sample file while a group is pushed: one 128 KB window of the file, read whole, from
// which the kit's pieces are copied into a transfer block (with the mixer; the recorder needs no bytes).
class ARAMTransferHelper {
public:
    ARAMTransferHelper(zkFile* pFile, u32 fileSize)
        : m_pARAMXferBlockBaseAddress(static_cast<u8*>(zkMalloc(kTransferBlockSize, 32, true))),
          m_pDiskCacheBaseAddress(static_cast<u8*>(zkMalloc(kTransferBlockSize, 32, true))), m_pFile(pFile),
          m_uFileSize(fileSize)
    {
        // The callback receives no context argument, so the helper publishes itself here. Only one
        // may exist at a time: a second would take over the pointer and clear it when destroyed.
        s_pCurrent = this;
    }
    ~ARAMTransferHelper()
    {
        // Cleared before the buffers are freed, so a later callback returns null instead of using
        // freed memory.
        s_pCurrent = nullptr;
        zkFree(m_pDiskCacheBaseAddress);
        zkFree(m_pARAMXferBlockBaseAddress);
    }
    // The helper owns two raw buffers, and a copy would free them a second time.
    ARAMTransferHelper(const ARAMTransferHelper&) = delete;
    ARAMTransferHelper& operator=(const ARAMTransferHelper&) = delete;

    // The kit's upload callback: `size` bytes of the sample file from `offset`, or null when they are not there.
    static void* sndPushGroupCallback(u32 offset, u32 size)
    {
        return s_pCurrent != nullptr ? s_pCurrent->Fetch(offset, size) : nullptr;
    }

private:
    void* Fetch(u32 offset, u32 size)
    {
        const u32 inWindow = offset % kTransferBlockSize;
        // The 64-bit sums cannot wrap. A piece must also lie within a single window: with windows
        // of 131072 bytes, 100 bytes from offset 131000 would end at 131100 and are refused.
        if (m_pFile == nullptr || size == 0 || u64(offset) + size > m_uFileSize || inWindow + u64(size) > kTransferBlockSize)
            return nullptr;
        // The recorder keeps no copy of a pushed sample and never plays one, so the piece is only checked to lie
        // inside the file: a headless run's start-up and loads read no sample data.
        if (sndHostCurrentOutput() == sndHostOutput::Recorder)
            return m_pARAMXferBlockBaseAddress;
        // Windows start at multiples of the block size: offset 300000 gives base 262144 and
        // position 37856 inside the window.
        const u32 base = offset - inWindow;
        if (base != m_uCachedDataOffset) {
            // Marked invalid until the read succeeds, so a failure cannot leave partly overwritten
            // bytes passing for the old window. The marker is not a multiple of the block size and
            // so matches no real base.
            m_uCachedDataOffset = 0xFFFFFFFFu;
            // The last window may be short: a 300000-byte file has 37856 bytes from base 262144.
            // The range check above guarantees that base lies inside the file, so the subtraction
            // cannot wrap.
            const u32 length = std::min(kTransferBlockSize, m_uFileSize - base);
            // zkSeek is given a signed 32-bit position, so a larger base would turn negative.
            if (base > 0x7FFFFFFFu)
                return nullptr;
            zkSeek(m_pFile, static_cast<s32>(base), 0);
            if (zkRead(m_pFile, m_pDiskCacheBaseAddress, length) != 1)
                return nullptr;
            m_uCachedDataOffset = base;
        }
        // The kit gets the piece at the start of the aligned block whatever its offset was, and
        // the window stays intact for the pieces that follow. The next fetch overwrites the block.
        std::memcpy(m_pARAMXferBlockBaseAddress, m_pDiskCacheBaseAddress + inWindow, size);
        return m_pARAMXferBlockBaseAddress;
    }

    static ARAMTransferHelper* s_pCurrent;
    u8* m_pARAMXferBlockBaseAddress;
    u32 m_uCachedDataOffset = 0xFFFFFFFFu;
    u8* m_pDiskCacheBaseAddress;
    zkFile* m_pFile;
    u32 m_uFileSize;
};
ARAMTransferHelper* ARAMTransferHelper::s_pCurrent = nullptr;

void* LoadWhole(const char* pName, u32* pSize)
{
    if (pName == nullptr)
        return nullptr;
    u32 size = 0;
    void* p = zkLoadEntireFile(pName, &size, 32, AllocateStart);
    // On failure *pSize is left alone and the caller stores null, so a later SetupSoundBuffers
    // tries the file again.
    if (p == nullptr) {
        tDebugPrintManager::Print(DC_SOUND, "Error: Failed to open file %s\n", pName);
        return nullptr;
    }
    *pSize = size;
    return p;
}

// The sample file, opened for streaming when not open yet (or another file is wanted).
zkFile* SampleFile(const char* pName)
{
    // The names are compared as text, so an equal name at another address reuses the open file.
    if (m_bFileOpened && m_szFileName != nullptr && pName != nullptr && std::strcmp(m_szFileName, pName) == 0)
        return m_pFile;
    if (m_bFileOpened)
        zkClose(m_pFile);
    m_pFile = pName != nullptr ? zkOpen(pName) : nullptr;
    // All three variables follow the result of the open, so after a failure the state reads as
    // closed and the next call tries again.
    m_bFileOpened = m_pFile != nullptr;
    m_szFileName = m_bFileOpened ? pName : nullptr;
    if (!m_bFileOpened && pName != nullptr)
        tDebugPrintManager::Print(DC_SOUND, "Error: Failed to open file %s\n", pName);
    return m_pFile;
}

SND_BANK_FILE Bank(const void* p, u32 size)
{
    // A missing buffer is passed with size 0, whatever size was recorded for it.
    return {p, p != nullptr ? size : 0};
}

const char* GroupName(const SndGroupData& g)
{
    return g.szGroupName != nullptr ? g.szGroupName : "(unnamed)";
}

} // namespace

// ---- Start-up and shut-down -----------------------------------------------------------------------------------

bool Initialize(bool useDPL2)
{
    // A repeated call succeeds without applying its useDPL2 argument.
    if (s_initialized)
        return true;
    tDebugPrintManager::Print(DC_SOUND, "Qorra Platform Audio Initialized\n");
    // The table has two entries, one for each stack block allocated below.
    ARInit(s_arBlockTable, 2);
    ARQInit();
    AIInit(nullptr);
    const u32 primary = ARAlloc(gPrimaryStackSize);
    static const SND_HOOKS hooks{kitAlloc, kitFree};
    // Installed before sndInit, so that the kit's start-up allocations already go through the
    // engine heap. The struct is static because the kit is given its address.
    sndSetHooks(&hooks);
    const u32 flags = SND_FLAGS_SURROUND | (useDPL2 ? SND_FLAGS_DPL2 : 0u);
    if (primary != 0 && !sndIsInstalled())
        sndInit(64, 0, 64, 1, flags, gPrimaryStackSize);
    stack_list[0] = {nullptr, SND_PRIMARY_STACK, gPrimaryStackSize, 0, primary};

    // Skipped when the primary allocation failed, so a non-zero address in stack_list stands for
    // one ARAlloc that Shutdown must undo.
    const u32 secondary = primary != 0 ? ARAlloc(kSecondaryStackSize) : 0;
    stack_list[1] = {nullptr, -1, kSecondaryStackSize, 0, secondary};
    if (secondary != 0) {
        // The kit works in this memory for as long as the stack exists, so stack_list owns it and
        // Shutdown frees it only after sndQuit.
        stack_list[1].workMem = zkMalloc(sndStackGetSize(), 8, false);
        stack_list[1].id = sndStackAdd(stack_list[1].workMem, secondary, kSecondaryStackSize);
    }
    // Failures of the earlier steps are collected here, so a single path undoes whichever of them
    // succeeded.
    if (primary == 0 || !sndIsInstalled() || stack_list[1].id < 0) {
        tDebugPrintManager::Print(DC_SOUND, "Error: the sound kit could not start (audio RAM or its sound stacks)\n");
        s_initialized = true;  // so Shutdown undoes what was done
        Shutdown();
        return false;
    }
    sndVolume(127, 0, 0xFF);
    sndOutputMode(SND_OUTPUTMODE_STEREO);
    s_initialized = true;
    return true;
}

void Shutdown()
{
    if (!s_initialized)
        return;
    // Streaming stops while the kit is still running, and the kit quits before the memory its
    // stacks use is released.
    ShutdownStreaming();
    sndQuit();
    for (u32 s = kNumStacks; s-- > 0;) {  // audio RAM is freed last in, first out
        // ARFree is given no block; it releases the most recent allocation. A slot with address 0
        // must therefore not call it, or another stack's block would go instead.
        if (stack_list[s].aramAddr != 0)
            ARFree(nullptr);
        zkFree(stack_list[s].workMem);
        stack_list[s] = STACK{};
    }
    if (m_bFileOpened)
        zkClose(m_pFile);
    m_pFile = nullptr;
    m_bFileOpened = false;
    m_szFileName = nullptr;
    AIReset();
    ARQReset();
    ARReset();
    s_initialized = false;
}

bool IsInitialized()
{
    return s_initialized;
}

void StopAllSound()
{
    sndSilence();
}

// ---- Stacks and groups ------------------------------------------------------------------------------------------

void SetupSoundBuffers(AudioFileData& data, bool streamSamples)
{
    const u64 start = OSGetTime();
    // Buffers already present are kept, so a repeated call loads only what is still missing.
    if (data.pool_buffer == nullptr)
        data.pool_buffer = LoadWhole(data.szPoolFile, &data.pool_size);
    if (data.proj_buffer == nullptr)
        data.proj_buffer = LoadWhole(data.szProjectFile, &data.proj_size);
    if (data.sdir_buffer == nullptr)
        data.sdir_buffer = LoadWhole(data.szDirFile, &data.sdir_size);
    if (!streamSamples) {
        if (data.samp_buffer == nullptr)
            data.samp_buffer = LoadWhole(data.szSampleFile, &data.samp_size);
        tDebugPrintManager::Print(DC_SOUND, "Immediate Audio load: %0.3f seconds\n", SecondsSince(start));
        return;
    }
    // The callback can be registered before any push: with no helper alive it returns null. The
    // kit's piece limit and the ARQ chunk size both equal the helper's transfer block.
    sndSetSampleDataUploadCallback(ARAMTransferHelper::sndPushGroupCallback, kTransferBlockSize);
    ARQSetChunkSize(kTransferBlockSize);
    tDebugPrintManager::Print(DC_SOUND, "Setting up Kit buffers and stream load callback: %0.3f seconds\n",
                              SecondsSince(start));
}

bool LoadSoundGroup(AudioFileData& data, u32 group, u32 stack, bool streamSamples)
{
    if (data.soundGroups == nullptr || group >= data.numSoundGroups || stack >= kNumStacks) {
        tDebugPrintManager::Print(DC_SOUND, "Error: sound group %u or sound stack %u does not exist\n", group, stack);
        return false;
    }
    SndGroupData& g = data.soundGroups[group];
    if (g.groupID == 0xFFFF) {
        tDebugPrintManager::Print(DC_SOUND, "Error: sound group %s has no kit id\n", GroupName(g));
        return false;
    }
    // stackEnum doubles as the loaded flag, negative while the group is on no stack. A group has
    // room for one position only, so a second push could not be recorded.
    if (g.stackEnum >= 0) {
        tDebugPrintManager::Print(DC_SOUND, "Error: sound group %s is already loaded\n", GroupName(g));
        return false;
    }
    const u64 start = OSGetTime();
    STACK& s = stack_list[stack];
    // Push and pop act on the kit's current stack, so it is selected before each of them.
    if (!sndStackSetCurrent(s.id)) {
        tDebugPrintManager::Print(DC_SOUND, "Error: sndStackSetCurrent() failed on sound stack ID %d\n", s.id);
        return false;
    }
    zkFile* pFile = streamSamples ? SampleFile(data.szSampleFile) : nullptr;
    const u32 fileSize = pFile != nullptr ? zkFileSize(pFile, nullptr) : 0;
    bool pushed;
    {
        // The inner scope ends the helper right after the push and returns both of its buffers to
        // the heap. An immediate load gives it no file, so its callback would return null.
        ARAMTransferHelper helper(pFile, fileSize);
        // A streamed bank carries only the file's size; its bytes arrive through the callback.
        const SND_BANK_FILE samp = streamSamples ? SND_BANK_FILE{nullptr, fileSize}
                                                 : Bank(data.samp_buffer, data.samp_size);
        pushed = sndPushGroup(Bank(data.proj_buffer, data.proj_size), g.groupID, samp,
                              Bank(data.sdir_buffer, data.sdir_size), Bank(data.pool_buffer, data.pool_size));
    }
    if (!pushed) {
        tDebugPrintManager::Print(DC_SOUND, "Error: sndPushGroup() failed on sound group %d\n", g.groupID);
        return false;
    }
    g.stackEnum = static_cast<s32>(stack);
    // Stores the count before the increase: the first group gets position 0 and the second 1, so
    // the top group sits at the count minus 1.
    g.uLoadOrder = static_cast<s32>(s.numGroupsOnStack++);
    tDebugPrintManager::Print(DC_SOUND, "Pushing sound group %s onto sound stack ID %d: %0.3f seconds\n", GroupName(g),
                              s.id, SecondsSince(start));
    return true;
}

bool UnloadSoundGroup(AudioFileData& data, u32 group)
{
    if (data.soundGroups == nullptr || group >= data.numSoundGroups)
        return false;
    SndGroupData& g = data.soundGroups[group];
    // The range is checked before stackEnum is used as an index in the next condition.
    const bool loaded = g.stackEnum >= 0 && g.stackEnum < static_cast<s32>(kNumStacks);
    // The kit pops only the newest group. With three groups on the stack, only the one at position
    // 2 passes.
    if (!loaded || g.uLoadOrder != static_cast<s32>(stack_list[g.stackEnum].numGroupsOnStack) - 1) {
        tDebugPrintManager::Print(DC_SOUND, "Error: Could not unload sound group %s because it isn't on top.\n",
                                  GroupName(g));
        return false;
    }
    const u64 start = OSGetTime();
    STACK& s = stack_list[g.stackEnum];
    // The count and the group's record change only after the pop succeeded, so a failure leaves
    // them in agreement.
    if (!sndStackSetCurrent(s.id) || !sndPopGroup()) {
        tDebugPrintManager::Print(DC_SOUND, "Error: Could not unload sound group %s for some unknown reason.\n",
                                  GroupName(g));
        return false;
    }
    --s.numGroupsOnStack;
    tDebugPrintManager::Print(DC_SOUND, "Popping sound group %s from sound stack ID %d: %0.3f seconds\n", GroupName(g),
                              s.id, SecondsSince(start));
    g.stackEnum = -1;
    g.uLoadOrder = -1;
    return true;
}

bool UnloadAllSoundGroupsOnStack(AudioFileData& data, u32 stack)
{
    if (stack >= kNumStacks)
        return false;
    // A successful pass lowers the count by one and a failed one returns, so the loop ends.
    while (stack_list[stack].numGroupsOnStack > 0) {
        const s32 top = static_cast<s32>(stack_list[stack].numGroupsOnStack) - 1;
        // numSoundGroups is one past the last index and serves as the "not found" mark; it also
        // stops the search at the first match.
        u32 found = data.numSoundGroups;
        for (u32 i = 0; data.soundGroups != nullptr && i < data.numSoundGroups && found == data.numSoundGroups; ++i)
            if (data.soundGroups[i].stackEnum == static_cast<s32>(stack) && data.soundGroups[i].uLoadOrder == top)
                found = i;
        // The count covers every push onto the stack, but the search sees only this data's groups,
        // so a top group pushed from another table ends here.
        if (found == data.numSoundGroups) {
            tDebugPrintManager::Print(
                DC_SOUND, "Error: Could not unload sound group %d because numGroupsOnStack count is incorrect.\n", top);
            return false;
        }
        if (!UnloadSoundGroup(data, found))
            return false;
    }
    return true;
}

bool UnloadAllSoundGroups(AudioFileData& data)
{
    // Voices are silenced first, so none still plays from samples whose groups are about to be
    // popped.
    sndSilence();
    // Both results are taken before they are combined; a direct && would skip the primary stack
    // when the secondary one failed.
    const bool secondary = UnloadAllSoundGroupsOnStack(data, 1);
    const bool primary = UnloadAllSoundGroupsOnStack(data, 0);
    for (u32 i = 0; data.soundGroups != nullptr && i < data.numSoundGroups; ++i) {
        data.soundGroups[i].stackEnum = -1;
        data.soundGroups[i].uLoadOrder = -1;
    }
    return secondary && primary;
}

u32 GetNumGroupsOnStack(u32 stack)
{
    return stack < kNumStacks ? stack_list[stack].numGroupsOnStack : 0;
}

void PrintSoundStackInfo()
{
    for (u32 s = 0; s < kNumStacks; ++s)
        tDebugPrintManager::Print(DC_MEMORY, "Sound stack %u (ID %d): %u bytes of audio RAM, %u groups\n", s,
                                  stack_list[s].id, stack_list[s].stackSize, stack_list[s].numGroupsOnStack);
}

void PrintAvailableARAMMemory()
{
    // Counts the whole blocks reserved for the stacks, not how much of them the pushed groups
    // fill.
    const u32 used = s_initialized ? gPrimaryStackSize + kSecondaryStackSize : 0;
    tDebugPrintManager::Print(DC_MEMORY, "Audio RAM: %u bytes in sound stacks, %u bytes free\n", used, AR_SIZE - used);
    PrintSoundStackInfo();
}

// ---- The PC host ------------------------------------------------------------------------------------------------

bool StartHost(bool window)
{
    if (sndIsInstalled())
        return false;
    // A headless run keeps a mixer chosen before it (a test renders the run's sound through it).
    if (window || sndHostCurrentOutput() != sndHostOutput::Mixer) {
        // A windowed run mixes to an opened device and is pumped on the retrace; a headless one
        // records and opens none.
        sndHostDesc desc;
        desc.mOutput = window ? sndHostOutput::Mixer : sndHostOutput::Recorder;
        desc.mOpenDevice = window;
        desc.mPumpOnRetrace = window;
        sndHostStartup(desc);
    }
    // With a window the retrace already moves the kit, so StepHost must do nothing or time would
    // pass twice.
    s_stepByFrame = !window;
    s_carryFrames = 0.0;
    return true;
}

void StepHost(f32 dt)
{
    // Written as a negated comparison so that a NaN dt is rejected along with zero and negative
    // ones.
    if (!s_stepByFrame || !sndIsInstalled() || !(dt > 0.0f))
        return;
    // At most a second a frame: a longer stall is not made up for.
    s_carryFrames += std::min(f64(dt), 1.0) * SND_MIX_RATE;
    // The cast drops the fraction and the next line keeps it: with 2.5 blocks owed, 2 are run and
    // 0.5 stays, so short frames add up without losing time.
    const u32 blocks = static_cast<u32>(s_carryFrames / SND_BLOCK_FRAMES);
    s_carryFrames -= f64(blocks) * SND_BLOCK_FRAMES;
    sndHostAdvance(blocks);
}

} // namespace PlatAudio
