// What the overlay tests share: a projection through the world views that leaves points unchanged (a point
// (x, y, -1) lands at (x, -y, -1)), a suite on the headless executor, and the drawing of attached packets with
// their vertex colours there, moved by their packets' matrix translation.
#pragma once

#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "platform/gx/GX.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/platform/gx/HeadlessExecutor.h"

#include <vector>

inline void IdentityWorldView()
{
    glViewSetViewMatrix(GLV_Unshadowed, glGetIdentityMatrix());
    glViewSetProjectionMatrix(GLV_Unshadowed, glGetIdentityMatrix());
}

// Draws the quad and strip packets untextured with their vertex colours, blended as their state says (standard
// or none).
inline void DrawQuadPackets(const std::vector<const glModelPacket*>& packets)
{
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetNumTexGens(0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    for (const glModelPacket* p : packets) {
        const bool blended = glGetRasterState(p->state.raster, GLS_AlphaBlend) == GLB_Standard;
        GXSetBlendMode(blended ? GX_BM_BLEND : GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
        zkMatrix4 m;
        glGetMatrix(p->state.matrix, m);
        GXBegin(p->primType == GLP_QuadList ? GX_QUADS : GX_TRIANGLESTRIP, GX_VTXFMT0,
                static_cast<u16>(p->numVertices));
        for (int v = 0; v < p->numVertices; ++v) {
            const zkVector3 pos = PacketPosition(*p, v);
            const zkColour c = PacketColour(*p, v);
            GXPosition3f32(pos.x + m.m41, pos.y + m.m42, 0.0f);
            GXColor4u8(c.c[0], c.c[1], c.c[2], c.c[3]);
        }
        GXEnd();
    }
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXDrawDone();
}

// A suite `Base` on one headless executor: each test starts from GXInit, a pixel projection over a 640 x 448 frame
// and that frame cleared to `Clear` (0xRRGGBB, opaque).
template <typename Base, u32 Clear = 0>
class HeadlessSuite : public Base {
protected:
    static void SetUpTestSuite() { sbReady = gx_test::StartHeadlessExecutor(); }
    static void TearDownTestSuite() { gxHostShutdown(); }
    void SetUp() override
    {
        ASSERT_TRUE(sbReady) << "no headless OpenGL 3.3 context";
        Base::SetUp();
        GXInit(nullptr, 0);
        gx_test::SetPixelProjection(640, 448);
        GXSetCullMode(GX_CULL_NONE);
        alignas(32) static u8 scratch[32];
        GXSetCopyClear(GXColor{static_cast<u8>(Clear >> 16), static_cast<u8>(Clear >> 8), static_cast<u8>(Clear), 255},
                       0xFFFFFF);
        GXSetTexCopySrc(0, 0, 640, 448);
        GXSetTexCopyDst(8, 4, GX_CTF_R8, false);
        GXCopyTex(scratch, true);
    }
    static inline bool sbReady = false;
};
