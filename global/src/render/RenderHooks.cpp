// Render helpers stand-in.
#include "global/src/render/RenderHooks.h"

namespace {
// Keeps one updated mark per projected shadow; an index outside 0 to 9 is ignored when set and
// reads as false.
bool s_shadowUpdated[MaxProjectedShadows] = {};
}

void SetCharacterShadowUpdated(int index, bool updated)
{
    if (index >= 0 && index < MaxProjectedShadows)
        s_shadowUpdated[index] = updated;
}

bool GetCharacterShadowUpdated(int index)
{
    return index >= 0 && index < MaxProjectedShadows && s_shadowUpdated[index];
}
