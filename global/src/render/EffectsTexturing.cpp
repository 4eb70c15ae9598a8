// The effect texturing table; its textures are looked up by name once.
#include "global/src/render/EffectsTexturing.h"

#include <array>

namespace {

// Builds the table of effect texture records, one per kind, which fxGetTexturing creates on its
// first call and then hands out by pointer.
std::array<EffectsTexturing, eFXTex_Num> MakeTable()
{
    std::array<EffectsTexturing, eFXTex_Num> table = {};
    table[eFXTex_Nothing] = {0xFFFFFFFFu, GLB_None, false, false};
    table[eFXTex_Freeze] = {glGetTexture("effects/fx_env_ice"), GLB_ScaledAdditive, false, false};
    table[eFXTex_Fire] = {glGetTexture("effects/fx_env_fire"), GLB_ScaledAdditive, true, false};
    table[eFXTex_Aegis] = {glGetTexture("effects/fx_yellow_glow"), GLB_None, false, true};
    table[eFXTex_Electrocution] = {glGetTexture("effects/fx_electrocution"), GLB_None, true, false};
    return table;
}

} // namespace

const EffectsTexturing* fxGetTexturing(eEffectsTextureType type)
{
    // Being static, the table outlives the call, so returned pointers stay valid and the texture
    // lookups wait for the first request.
    static const std::array<EffectsTexturing, eFXTex_Num> table = MakeTable();
    const int kind = static_cast<int>(type);
    return &table[kind >= 0 && kind < eFXTex_Num ? kind : eFXTex_Nothing];
}
