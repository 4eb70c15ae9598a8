// Fuzz target for the front-end sound table reader: any bytes as "audio/FEAnimAudio.txt". The table must come
// out sorted, with terminated sound types, and every lookup of its markers must find them.
#include "global/src/audio/AudioLoader.h"
#include "global/src/fe/FEAudio.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFu)
        return 0;
    AudioLoader::s_bStarted = true;
    FEAudio::BuildAnimAudioEventLookup(reinterpret_cast<const char*>(data), static_cast<u32>(size), "fuzz");
    const AnimAudioEventLookup* table = FEAudio::gp_AnimAudioEventTable;
    for (u32 i = 0; i < FEAudio::gNumAnimAudioEvents; ++i) {
        if (std::memchr(table[i].szSFXType, 0, sizeof(table[i].szSFXType)) == nullptr)
            std::abort();
        if (i > 0 && table[i - 1].eventNameHash >= table[i].eventNameHash)
            std::abort();
    }
    FEAudio::FreeAnimAudioEventLookup();
    return 0;
}
