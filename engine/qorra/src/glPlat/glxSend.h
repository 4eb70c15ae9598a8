// Packet submission: the callback the views' render lists call for every packet of a frame, which switches only
// the GX state the change bits name (program, texture configuration, user data, textures, raster state,
// matrices, vertex streams) and draws the packet; and the send state that the texture configurations and the
// user data read and write.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/math/math.h"
#include "platform/gx/GX.h"

// The viewport record of a GLUD_Viewport block.
struct GLViewportUserData {
    u16 x, y, w, h;
    u32 view;       // matrix handles
    u32 projection;
};

// Module state of the sender, reset at the start of every frame's views.
struct glxSendState {
    eGLView view = GLV_Num; // the view being sent
    zkMatrix4 mproj{};
    zkMatrix4 mview{};
    f32 gxProj[4][4] = {};
    bool perspective = true;
    f32 gxModelview[3][4] = {};
    u32 program = 0xFFFFFFFFu;
    bool normals = false; // the program lights with normals
    u8 texconfig = 0;
    u8 texattr[GLTT_Num] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    u32 numIndices = 0;
    u32 dirtyFlags = 0;
    bool shadowSwapChanged = false; // a shadow-volume packet changed stage 0's swap mode and alpha operations

    // Recorded by the texture configuration; -1 when not set.
    s32 rasAlphaStage = -1;
    s32 rasAlphaArg = -1;
    s32 glossStage = -1;
    s32 glossCoord = -1;
    bool allowSpecular = false;
    u32 tevScale = GX_CS_SCALE_2; // of the lighting-ramp stages

    // Shader constants read at the start of the views.
    GXColor shadowColour[2] = {};
    GXColor worldAmbient = {0, 0, 0, 255};
    zkVector4 waterScale{{{1.0f, 1.0f, 0.0f, 0.0f}}};
    zkVector4 waterTrans{};
    zkVector4 waterFollow{};
    f32 indDivisor = 1.0f;

    // Lights and the per-packet flags of the user data.
    bool reloadPointLights = true;
    bool reloadSpecLights = true;
    u32 lightMask = 0;
    u32 specMask = 0;
    bool translucent = false;
    bool noRasterizedAlpha = false;
    bool envDiffuse = false;
    bool mobileDiffuse = false;
    bool constantColour = false;
    bool viewport = false;
    GLViewportUserData viewportRecord{};
    bool noFog = false;
    bool coPlanar = false;
};
glxSendState& glx_GetSendState();

// The program hashes the sender tells apart (made at the first reset).
struct glxPrograms {
    u32 unlit2d, movie2d, unlit3d, unlit2x3d, pointlit3d, pointlitDirt3d, crowd3d, crowdLit3d;
};
const glxPrograms& glx_GetPrograms();

// The per-packet callback of a view's walk (packet null at the view's start).
void glx_SendFrame_cb(eGLView view, u32 bits, const glModelPacket* packet);
// Loads the dirty texture maps, applies the packet's extras, draws it and undoes the extras.
void glx_DrawPacket(const glModelPacket& packet);
void glx_SwitchStreams(const glModelPacket& packet);
void glx_SwitchRaster(const glModelPacket& packet);
void glx_SwitchTextureState(const glModelPacket& packet);
// At the start of a frame's views: vertex format, texture maps, constants, channels and lights back to neutral.
void glx_SendReset();
// After the last view: the user data back to neutral.
void glx_SendEnd();
// Reads the shader constants the sender uses.
void GetConstants();

// The texture bound to GX map 0-5 for the next draw, or null.
struct PlatTexture;
const PlatTexture* glx_GetMapTexture(u32 map);

// Loads the current model-view matrix (and its normal matrix when the program uses normals) as GX_PNMTX0.
void glx_LoadModelview();
// The normal matrix of a 3 x 4 position matrix: the inverse transpose of its 3 x 3 part (a singular one gives
// the identity).
void glx_NormalMatrix(f32 (&out)[3][4], const f32 (&m)[3][4]);
