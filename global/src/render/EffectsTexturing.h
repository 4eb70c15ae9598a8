// How an effect's texture is laid over a character's model (frozen, burning, the aegis glow, electrocuted). The
// character keeps the record of its effect (its kind is its index in the table, which replays record); the
// character's drawable applies it to every packet of the model.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glRasterState.h"

// The underlying type is fixed, so that every int is a value of the type: fxGetTexturing turns a kind outside
// the table into the nothing record.
enum eEffectsTextureType : int {
    eFXTex_Nothing = 0,
    eFXTex_Freeze = 1,
    eFXTex_Fire = 2,
    eFXTex_Aegis = 3,
    eFXTex_Electrocution = 4,
    eFXTex_Num = 5
};

struct EffectsTexturing {
    u32 m_uTexture;         // 0xFFFFFFFF for none
    eGLBlend m_eBlendMode;  // anything but None becomes the packet's blend, without depth writes
    bool m_bEnviro;         // looked up by the model's normals (mobile diffuse)
    bool m_bDetail;         // laid on through the detail slot instead of replacing the diffuse texture
};

// The record of a kind; a kind outside the table gives the "nothing" record. Callers keep "nothing" as no record.
const EffectsTexturing* fxGetTexturing(eEffectsTextureType type);
