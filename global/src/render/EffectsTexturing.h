// How an effect's texture is laid over a character's model (frozen, burning, the aegis glow, electrocuted). The
// character keeps the record of its effect (its kind is its index in the table, which replays record); the
// character's drawable applies it to every packet of the model.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glRasterState.h"
#include "global/src/ai/EffectsTextureType.h"

struct EffectsTexturing {
    u32 m_uTexture;         // 0xFFFFFFFF for none
    eGLBlend m_eBlendMode;  // anything but None becomes the packet's blend, without depth writes
    bool m_bEnviro;         // looked up by the model's normals (mobile diffuse)
    bool m_bDetail;         // laid on through the detail slot instead of replacing the diffuse texture
};

// The record of a kind; a kind outside the table gives the "nothing" record. Callers keep "nothing" as no record.
const EffectsTexturing* fxGetTexturing(eEffectsTextureType type);
