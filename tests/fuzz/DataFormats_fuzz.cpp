// Fuzz target for the data readers: the chunk walk (and an inventory over it), the ini reader with the
// configuration store and the two option files read from a temporary disc, bundle archives opened from it, and
// every tuning set read from it. The first byte of the input picks the reader (0 chunks, 1 ini, 2 bundle,
// 3 tuning, by its value modulo 4); the payload starts at byte 4 so big-endian words
// stay aligned. Nothing may crash, read outside its data or leak.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkFile_local.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "engine/global/src/loader/zkChunk.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/FuzzyTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/audio/Audio.h"
#include "global/src/db/GameSettings.h"
#include "platform/dvd/DVD.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace {

struct FuzzItem {
    static constexpr u32 kChunkType = 0x80017000;
    static FuzzItem* Initialize(const zkChunk& chunk)
    {
        return new (zkMalloc(sizeof(FuzzItem), 8, false)) FuzzItem{chunk.mpData, chunk.DataSize()};
    }
    void Destroy() { zkFree(this); }
    const u8* mpData;
    u32 mSize;
};

u32 s_sum = 0;  // keeps every data byte read

void Walk(zkChunkWalk& walk, int depth)
{
    zkChunk chunk;
    while (walk.Next(&chunk)) {
        for (u32 i = 0; i < chunk.DataSize(); ++i)
            s_sum += chunk.mpData[i];
        if (chunk.IsContainer() && depth < 32) {
            zkChunkWalk children(chunk);
            Walk(children, depth + 1);
        }
    }
}

void* Block(const uint8_t* data, size_t size)
{
    void* p = zkMalloc(size != 0 ? size : 1, 32, false);
    if (size != 0)
        std::memcpy(p, data, size);
    return p;
}

void FuzzChunks(const uint8_t* data, size_t size)
{
    void* block = Block(data, size);
    zkChunkWalk walk(block, static_cast<u32>(size), "fuzz");
    Walk(walk, 0);
    zkFree(block);
    cInventory<FuzzItem> inventory;
    inventory.AddBlock(Block(data, size), static_cast<u32>(size));
}

void FuzzIni(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto store = std::make_unique<Config>();
    SetTagValuePair reader(*store);
    Config::Parse(text.c_str(), reader);
    Config::Parser ignore;
    Config::Parse(text.c_str(), ignore);
    // Every line's text also as a key and a value of its own.
    store->Set(text.c_str(), text.c_str());
    s_sum += static_cast<u32>(store->Get<int>("a", 1));
    s_sum += zkFloatToInt<u32>(store->Get<float>("b", 2.0f));
    s_sum += store->Get<bool>(text.c_str(), false) ? 1 : 0;
    const char* s = store->Get<const char*>(text.c_str(), "");
    s_sum += s != nullptr ? static_cast<u32>(std::strlen(s)) : 0;
    s_sum += static_cast<u32>(store->Get<Config::String>("c", "x").length());

    // The same text as both option files of a fresh user.
    zkFuzzWriteFile("DefaultAudioOptions.ini", data, size);
    zkFuzzWriteFile("DefaultPowerupOptions.ini", data, size);
    AudioSettings audio;
    audio.InitializeDefaults();
    PowerupSettings powerups;
    powerups.InitializeDefaults();
    for (s32 value : {audio.MusicVolume, audio.SFXVolume, audio.VoiceVolume, static_cast<s32>(audio.Mode)})
        s_sum += static_cast<u32>(value);
    s_sum += powerups.Slicks ? 1 : 0;
    // The reverb presets of the first file stay in the kit's ranges.
    for (s32 stadium : {-1, 6, 9}) {
        const Audio::ReverbPreset p = Audio::ReadReverbPreset(stadium);
        for (f32 v : {p.coloration, p.mix, p.damping, p.crosstalk})
            if (!(v >= 0.0001f && v <= 0.9999f))
                std::abort();
        if (!(p.time >= 0.0101f && p.time <= 9.9999f) || !(p.preDelay >= 0.0001f && p.preDelay <= 0.0999f))
            std::abort();
    }
}

// The text as every tuning file: the game, fuzzy and character sets and the medium skill blend of two files.
void FuzzTweaks(const uint8_t* data, size_t size)
{
    for (const char* name : {"tweaks.ini", "Difficulty0.ini", "Difficulty2.ini"})
        zkFuzzWriteFile(name, data, size);
    const GameTweaks game("tweaks.ini");
    const FuzzyTweaks fuzzy("tweaks.ini");
    const FielderTweaks fielder("tweaks.ini");
    const GoalieTweaks goalie("tweaks.ini");
    SkillTweaks skill;
    skill.Init(DIFF_MEDIUM, true);
    s_sum += static_cast<u32>(game.nChanceForSlick + game.nStrafeToRunInDirectionDelta);
    s_sum += static_cast<u32>(fuzzy.nFacingFullConfidenceAngle) + (fielder.fRunningSpeed > 0.0f ? 1u : 0u);
    s_sum += goalie.fShotFatigueMax > 1.0f ? 1u : 0u;
    s_sum += skill.Off_DekeChance > 0.5f ? 1u : 0u;
}

void OnRead(void*, u32 size, uintptr_t)
{
    s_sum += size;
}

void FuzzBundle(const uint8_t* data, size_t size)
{
    zkFuzzWriteFile("f.bundle", data, size);
    BundleFile bundle;
    if (!bundle.Open("f.bundle"))
        return;
    // Entry reads are checked against the file, so a buffer of the file's size rounded to the disc unit holds
    // any entry that is read.
    u8* buffer = static_cast<u8*>(zkMalloc((size + 63) & ~size_t{31}, 32, false));
    const u32 count = bundle.GetNumFiles() < 16 ? bundle.GetNumFiles() : 16;
    for (u32 i = 0; i <= count; ++i) {
        BundleFileDirectoryEntry entry;
        if (!bundle.GetFileInfoByIndex(i, &entry))
            continue;
        bundle.ReadFileByIndex(i, buffer);
        bundle.ReadFile(entry.nHash, buffer);
        bundle.ReadFileAsync(entry.nHash, buffer, entry.nSize, OnRead, i);
        for (int n = 0; n < 1000 && zkFileFreeRequestCount() < 64; ++n)
            zkServiceFileSystem();
    }
    bundle.ReadFile("missing", buffer);
    bundle.Close();
    zkFree(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 0xFFFF)
        return 0;
    switch (data[0] % 4) {
    case 0: FuzzChunks(data + 4, size - 4); break;
    case 1: FuzzIni(data + 4, size - 4); break;
    case 2: FuzzBundle(data + 4, size - 4); break;
    default: FuzzTweaks(data + 4, size - 4); break;
    }
    return 0;
}
