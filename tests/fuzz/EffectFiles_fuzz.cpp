// Fuzz target for the effect definition texts: the input is parsed as a template file and then as a group file,
// the result is looked up and everything is unloaded again. Nothing may crash, read outside the input or leak.
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    fxParseTemplates(text, static_cast<u32>(size));
    fxParseGroups(text, static_cast<u32>(size));
    if (const EffectsGroup* g = fxGetGroup("spark_burst")) {
        for (s32 i = 0; i < g->m_nNumSpecs; ++i) {
            if (g->m_pSpecs[i].m_pTerrainSpec != nullptr)
                (void)g->m_pSpecs[i].m_pTerrainSpec->HasTerrain(zkStringLowerHash("grass"));
        }
    }
    fxUnloadGroups();
    fxUnloadTemplates();
    return 0;
}
