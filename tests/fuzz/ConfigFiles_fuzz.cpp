// Fuzz target for the text files read at start-up: the debug channel file's text (first byte even) and a
// configuration file loaded from a temporary disc into a fresh store (first byte odd), except that a first byte
// of 0xF0 reads the text as the stream-name list and 0xF1 as the crowd's mood settings. Nothing may crash, read
// outside its data or leak.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/TrackManager.h"
#include "engine/global/src/core/zkString.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

u32 s_sum = 0;

void FuzzChannels(const uint8_t* data, size_t size)
{
    tDebugPrintManager::ParseDebugChannelText(reinterpret_cast<const char*>(data), static_cast<u32>(size));
    for (bool on : tDebugPrintManager::abChannels)
        s_sum += on ? 1 : 0;
}

void FuzzConfigFile(const uint8_t* data, size_t size)
{
    zkFuzzWriteFile("user.ini", data, size);
    auto store = std::make_unique<Config>();
    store->LoadFromFile("user.ini");
    s_sum += store->StringMemoryUsed();
    s_sum += store->Get<bool>("skipfe", false) ? 1 : 0;
    s_sum += static_cast<u32>(store->Get<int>("Section/key", 0));
}

void FuzzStreamNames(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    AudioStreamTrack::StreamFileLookup lookup;
    lookup.SetParamCB(+[](const char*, char* out, u32 n) {
        std::snprintf(out, n, "%s", "expansion");
        return true;
    });
    lookup.LoadFromText(text.c_str());
    char path[256];
    for (const char* key : {"Music_Match", "Announcer_Welcome", "a", ""})
        s_sum += lookup.BuildPath(zkStringLowerHash(key), "stadium", path, sizeof(path)) ? path[0] : 0;
    s_sum += lookup.GetStreamCount();
}

void FuzzCrowdMood(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CrowdMood::ReadConfigFromText(text.c_str());
    s_sum += static_cast<u32>(CrowdMood::GetSettings().CrowdMasterVolume);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0xFFFF)
        return 0;
    if (data[0] == 0xF0)
        FuzzStreamNames(data + 1, size - 1);
    else if (data[0] == 0xF1)
        FuzzCrowdMood(data + 1, size - 1);
    else if (data[0] % 2 == 0)
        FuzzChannels(data + 1, size - 1);
    else
        FuzzConfigFile(data + 1, size - 1);
    return 0;
}
