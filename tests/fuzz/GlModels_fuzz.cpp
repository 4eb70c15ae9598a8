// Fuzz target for model files: the input is loaded from memory as a model file, then every packet of the
// returned models is walked: its streams, its display list and its indices. Nothing may crash, read outside the
// input or leak.
#include "GlFiles_fuzz.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glxModel.h"

namespace {
u32 s_sum = 0; // keeps every value read
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GlFuzzLoad(data, size, [](void* block, u32 n) {
        u32 count = 0;
        const glModel* models = glxLoadModelFromMemory(block, n, &count, "fuzz");
        for (u32 m = 0; models != nullptr && m < count; ++m) {
            for (u32 k = 0; k < models[m].numPackets; ++k) {
                const glModelPacket& p = models[m].packets[k];
                for (u32 s = 0; s < p.numStreams; ++s)
                    s_sum += p.streams[s].stride;
                if (dlIsDisplayList(p.indexBuffer))
                    s_sum += dlGetDisplayList(p.indexBuffer)[dlGetSize(p.indexBuffer) - 1];
                if (const u16* indices = dlGetIndices(p.indexBuffer))
                    s_sum += p.numVertices != 0 ? indices[p.numVertices - 1] : 0;
            }
        }
    });
    return 0;
}
