// Packet user data on the console back end: at every user-data change the per-packet settings return to neutral,
// then each record present is applied in kind order (skin matrices, point, directional and specular lights,
// shadow volumes, translucency, constant colour, ambient and diffuse colours, viewport, scissor and the flags the
// draw step turns into texture-environment changes).
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/gx/GX.h"

struct glModelPacket;

// The records of the light kinds (each block: a u32 count, then the records).
struct GLLightUserData {
    f32 worldPosition[3];
    f32 colour[4]; // 0 to 1
    f32 intensity;
    f32 innerRadius;
    f32 outerRadius; // 0: a directional light shining from the origin towards worldPosition
};
struct GLSpecularUserData {
    f32 worldDirection[3];
    f32 colour[4];
    f32 intensity;
    f32 exponent;
};
struct GLDirectionalLightUserData {
    f32 direction[3];
    f32 colour[4];
};
struct GLScissorUserData {
    u16 xOrig, yOrig, wd, ht;
};

// Resets the per-packet settings and applies the packet's records (null: only the reset).
void glx_SwitchUserData(const glModelPacket* packet);
// Loads up to four point lights (GX_LIGHT0-3) or specular lights (GX_LIGHT4-7) from a block's records.
void glud_Light(const void* data);
void glud_Specular(const void* data);
// Computes one point light in view space and loads it into a GX light (GX_LIGHT0..7).
void glx_LoadLight(const GLLightUserData& light, u32 lightId);
