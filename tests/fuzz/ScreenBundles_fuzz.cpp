// Fuzz target for the big screen's clips and the crowd's images: the input is unpacked as a kick-off clip into the
// screen's sixteen frame textures and as a mood into the shared crowd texture, both made afresh for each input.
// Nothing may crash, read outside the input or leak, and the load callback is always put back.
#include "GlFiles_fuzz.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GlFuzzLoad(data, size, [](void* block, u32 n) {
        Jumbotron::Initialize();
        CrowdManager::Initialize();
        std::snprintf(Jumbotron::instance.m_szPrefix, sizeof Jumbotron::instance.m_szPrefix, "kickoff");
        Jumbotron::instance.UnpackClip(block, n);
        CrowdManager::UnpackImages(block, n);
        if (glx_SetLoadCallback(nullptr) != nullptr)
            std::abort();
    });
    return 0;
}
