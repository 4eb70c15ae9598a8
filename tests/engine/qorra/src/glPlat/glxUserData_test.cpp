// Packet user data: lights, translucency, scissor, the flags, skin matrices, shadow volumes and the per-packet
// extras they lead to in the draw.
#include "SendTestData.h"

#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/qorra/src/glPlat/glxTexConfig.h"
#include "engine/qorra/src/glPlat/glxUserData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds user data blocks by hand and reads the resulting GX calls back from the host log. Tests
// clear that log just before the step they examine, so earlier setup calls are not counted.
class glx_SwitchUserData_Test : public SendFixture {
protected:
    // A block of the kind holding `count` records (or a plain payload when count < 0), attached to the packet.
    template <typename T>
    static void Attach(glModelPacket& packet, eGLUserData kind, const std::vector<T>& records, bool counted = true)
    {
        // `counted` alone decides the layout: either a u32 count followed by the records, or the
        // records from the first byte.
        const u32 head = counted ? sizeof(u32) : 0;
        GLUserBlock* block = glUserAlloc(kind, head + static_cast<u32>(records.size() * sizeof(T)), false);
        // This leaves Attach only, not the calling test, which would go on with a packet that has
        // no block.
        ASSERT_NE(nullptr, block);
        u8* data = static_cast<u8*>(glUserGetData(block));
        const u32 count = static_cast<u32>(records.size());
        if (counted)
            std::memcpy(data, &count, sizeof(count));
        // data() of an empty vector may be null, which memcpy must not be given even for zero
        // bytes.
        if (!records.empty())
            std::memcpy(data + head, records.data(), records.size() * sizeof(T));
        glUserAttach(block, &packet, false);
    }
    // For kinds whose presence is the whole message: the single zero word is there only to give
    // the block a payload.
    static void Flag(glModelPacket& packet, eGLUserData kind) { Attach(packet, kind, std::vector<u32>{0}, false); }
};

// `outer` is the outer radius; zero turns the light into a directional one, with the position read
// as a direction.
GLLightUserData PointLight(f32 x, f32 y, f32 z, f32 outer)
{
    return GLLightUserData{{x, y, z}, {1.0f, 0.5f, 0.25f, 1.0f}, 1.0f, 0.0f, outer};
}

} // namespace

TEST_F(glx_SwitchUserData_Test, FivePointLightsLoadFour)
{
    glx_SendFrame_cb(GLV_Characters, glv_BatchStart, nullptr); // identity view matrix
    TestPacket p(glHash("3d pointlit"), 0x01);
    // One more light than the four that are loaded. The fifth is dropped, which leaves light bits
    // 0x01, 0x02, 0x04 and 0x08, together the 0x0F mask of the channel.
    Attach(p.packet, GLUD_Light, std::vector<GLLightUserData>(5, PointLight(1, 2, 3, 10)));
    gxHostClearLog();
    glx_SwitchUserData(&p.packet);
    const std::vector<std::string> loads = Calls("GXLoadLightObjImm(");
    ASSERT_EQ(4u, loads.size());
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NE(std::string::npos, loads[i].find(Fmt(", 0x%02X)", 1u << i))) << loads[i];
    // Colour 255.5 x value; reference distance two thirds of the outer radius, half brightness, steep.
    EXPECT_NE(std::string::npos, loads[0].find("colour 255 127 63 255, pos 1 2 3")) << loads[0];
    EXPECT_TRUE(Called(Fmt("GXSetChanCtrl(%u, 1, %u, %u, 0x0F, %u, %u)", GX_COLOR0, GX_SRC_REG, GX_SRC_VTX,
                           GX_DF_CLAMP, GX_AF_SPOT)));
    // The next switch puts channel 0 back to unlit.
    gxHostClearLog();
    // A switch with no packet still undoes what the last one set, so lighting does not leak into
    // later draws.
    glx_SwitchUserData(nullptr);
    EXPECT_TRUE(Called(Fmt("GXSetChanCtrl(%u, 0, %u, %u, 0x0F, %u, %u)", GX_COLOR0, GX_SRC_REG, GX_SRC_VTX,
                           GX_DF_NONE, GX_AF_NONE)));
}

TEST_F(glx_SwitchUserData_Test, AnOuterRadiusOfZeroMakesADirectionalLightFarAway)
{
    glx_SendFrame_cb(GLV_Characters, glv_BatchStart, nullptr); // identity view matrix
    TestPacket p(glHash("3d pointlit"), 0x01);
    Attach(p.packet, GLUD_Light, std::vector<GLLightUserData>{PointLight(0, 10, 0, 0)});
    gxHostClearLog();
    glx_SwitchUserData(&p.packet);
    const std::vector<std::string> loads = Calls("GXLoadLightObjImm(");
    ASSERT_EQ(1u, loads.size());
    // The position (0, 10, 0) is reduced to unit length and pushed out by 1048576, printed as
    // 1.04858e+06. Without the normalising it would be ten times as far.
    EXPECT_NE(std::string::npos, loads[0].find("pos 0 1.04858e+06 0")) << loads[0];
    // Angle coefficients 1, 0, 0 make the angular term a constant 1, so the light does not fade
    // with direction.
    EXPECT_NE(std::string::npos, loads[0].find("a 1 0 0")) << loads[0];
}

TEST_F(glx_SwitchUserData_Test, TranslucencyConstantColourAndNoRasterisedAlphaLoadRegisterTwo)
{
    struct Case {
        eGLUserData kind;
        std::vector<u8> payload;
        std::string call;
    };
    f32 half = 0.5f;
    // The float is carried as raw bytes so that the three kinds can share one payload type. An
    // opacity of 0.5 gives 255.5 x 0.5 = 127 in all four channels.
    std::vector<u8> opacity(sizeof(half));
    std::memcpy(opacity.data(), &half, sizeof(half));
    const Case cases[] = {
        {GLUD_Translucent, opacity, Fmt("GXSetTevColor(%u, 127, 127, 127, 127)", GX_TEVREG2)},
        {GLUD_ConstantColour, {10, 20, 30, 40}, Fmt("GXSetTevColor(%u, 10, 20, 30, 40)", GX_TEVREG2)},
        {GLUD_NoRasterizedAlpha, {0, 0, 0, 0}, Fmt("GXSetTevColor(%u, 255, 255, 255, 255)", GX_TEVREG2)},
    };
    for (const Case& c : cases) {
        TestPacket p(glHash("3d unlit"), 0x01);
        Attach(p.packet, c.kind, c.payload, false);
        glx_SendFrame_cb(GLV_Debug, glv_BatchStart, nullptr);
        // The batch start was sent on its own just above, so its bit is masked out here and the
        // packet goes through with the remaining bits of 0xFFE.
        glx_SendFrame_cb(GLV_Debug, 0xFFEu & ~glv_BatchStart, &p.packet);
        EXPECT_TRUE(Called(c.call)) << c.call;
        // For the draw, stage 0's rasterised alpha (argument b) reads register 2, and goes back afterwards.
        const std::vector<std::string> alpha = Calls("GXSetTevAlphaIn(0, ");
        // The last two entries are the change for the draw and its undoing, with at least one
        // ordinary setup before them. The check also keeps the size() - 2 index in range.
        ASSERT_GE(alpha.size(), 3u);
        // With a and d zero the stage yields b x c, so the alpha becomes register 2 times the
        // texture's alpha instead of the rasterised alpha times it.
        EXPECT_EQ(Fmt("GXSetTevAlphaIn(0, %u, %u, %u, %u)", GX_CA_ZERO, GX_CA_A2, GX_CA_TEXA, GX_CA_ZERO),
                  alpha[alpha.size() - 2]);
        EXPECT_EQ(Fmt("GXSetTevAlphaIn(0, %u, %u, %u, %u)", GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO),
                  alpha.back());
        // The constant colour also replaces the colour input: texture colour times register 2. The
        // other two kinds touch only the alpha.
        if (c.kind == GLUD_ConstantColour) {
            EXPECT_TRUE(Called(Fmt("GXSetTevColorIn(0, %u, %u, %u, %u)", GX_CC_ZERO, GX_CC_TEXC, GX_CC_C2,
                                   GX_CC_ZERO)));
        }
        // Without this, a call logged by one case could satisfy the search of the next.
        gxHostClearLog();
    }
}

TEST_F(glx_SwitchUserData_Test, ScissorWithoutARecordAndNoFogAlone)
{
    TestPacket p(glHash("3d unlit"), 0x01);
    Attach(p.packet, GLUD_Scissor, std::vector<GLScissorUserData>{{10, 20, 30, 40}}, false);
    glx_SwitchUserData(&p.packet);
    EXPECT_EQ("GXSetScissor(10, 20, 30, 40)", Calls("GXSetScissor(").back());
    // A second block goes on the same packet, and its setting is the one that stands. A width and
    // height of zero mean the full 640x448 screen.
    Attach(p.packet, GLUD_Scissor, std::vector<GLScissorUserData>{{10, 20, 0, 0}}, false);
    gxHostClearLog();
    glx_SwitchUserData(&p.packet);
    EXPECT_EQ("GXSetScissor(0, 0, 640, 448)", Calls("GXSetScissor(").back());

    TestPacket q(glHash("3d unlit"), 0x01);
    Flag(q.packet, GLUD_NoFog);
    glx_SwitchUserData(&q.packet);
    const glxSendState& st = glx_GetSendState();
    EXPECT_TRUE(st.noFog);
    // One flag must not set others, and the scissor packet before it must leave nothing behind in
    // the send state.
    EXPECT_FALSE(st.translucent || st.noRasterizedAlpha || st.envDiffuse || st.mobileDiffuse || st.constantColour ||
                 st.viewport || st.coPlanar);
    EXPECT_EQ(0u, st.lightMask);

    // Fog is switched off for that packet's draw only, in a fogged view.
    glx_SetFog(0);
    // The batch start comes before the log is cleared, so the two fog calls counted below belong
    // to the packet: off for its draw, then back to linear.
    glx_SendFrame_cb(GLV_Shadowed, glv_BatchStart, nullptr);
    gxHostClearLog();
    glx_SendFrame_cb(GLV_Shadowed, 0xFFEu & ~glv_BatchStart, &q.packet);
    const std::vector<std::string> fog = Calls("GXSetFog(");
    ASSERT_EQ(2u, fog.size());
    // rfind with position 0 matches only at the start of the string, so this is a prefix test.
    EXPECT_EQ(0u, fog[0].rfind(Fmt("GXSetFog(%u,", GX_FOG_NONE), 0)) << fog[0];
    EXPECT_EQ(0u, fog[1].rfind(Fmt("GXSetFog(%u,", GX_FOG_LIN), 0)) << fog[1];
}

TEST_F(glx_SwitchUserData_Test, SkinRecordsLoadTheirSlotAndSkipSlotsOutsideTheMatrices)
{
    glx_SendFrame_cb(GLV_Characters, glv_BatchStart, nullptr);
    TestPacket p(glHash("3d pointlit"), 0x01);
    // The id -96 is slot 3, so -100 falls at -1 and -71 at 28, just outside 0 to 27 on either
    // side. The last GX position matrix, GX_PNMTX9, has the id 27.
    GLSkinUserData in{-96, {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}}}; // slot 3
    GLSkinUserData below{-100, {}};
    GLSkinUserData above{-71, {}}; // slot 28
    // The bad records stand on both sides of the good one: skipping the first must not end the
    // loop, and the last must not be loaded either.
    Attach(p.packet, GLUD_Skin, std::vector<GLSkinUserData>{below, in, above});
    gxHostClearLog();
    glx_SwitchUserData(&p.packet);
    const std::vector<std::string> pos = Calls("GXLoadPosMtxImm(");
    ASSERT_EQ(1u, pos.size());
    EXPECT_NE(std::string::npos, pos[0].find(", 3)")) << pos[0];
    EXPECT_NE(std::string::npos, pos[0].find("5")) << pos[0];
    EXPECT_EQ(1u, Calls("GXLoadNrmMtxImm(").size());
}

TEST_F(glx_SwitchUserData_Test, AShadowVolumeSetsUpItsStagesAndTheNextPacketRestoresThem)
{
    // In place before the reset and the batch start, so the later switch finds it. The register 1
    // values follow as 255.5 x 0.5 = 127, 255.5 x 0.25 = 63, and 255 for the two ones.
    glConstantSet("shadow/pass0_colour", zkVector4{{{0.5f, 0.25f, 1.0f, 1.0f}}});
    glx_SendReset();
    glx_SendFrame_cb(GLV_Shadow0, glv_BatchStart, nullptr);
    TestPacket p(glHash("3d unlit"), 0x01);
    Attach(p.packet, GLUD_ShadowVolume, std::vector<u32>{3}, false);
    gxHostClearLog();
    glx_SwitchUserData(&p.packet);
    // The last argument selects the swap table for the texture input: stage 0 reads its texture
    // through table 3 while the volume is drawn.
    EXPECT_TRUE(Called(Fmt("GXSetTevSwapMode(0, %u, %u)", GX_TEV_SWAP0, GX_TEV_SWAP3)));
    // Both stages write to the previous-result register, so stage 1 replaces what the comparison
    // in stage 0 left there unless it takes it as an input.
    EXPECT_TRUE(Called(Fmt("GXSetTevAlphaOp(0, %u, %u, %u, 1, %u)", GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1,
                           GX_TEVPREV)));
    EXPECT_TRUE(Called(Fmt("GXSetTevAlphaOp(1, %u, %u, %u, 1, %u)", GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1,
                           GX_TEVPREV)));
    EXPECT_TRUE(Called(Fmt("GXSetTevColor(%u, 64, 64, 64, 64)", GX_TEVREG0)));
    EXPECT_TRUE(Called(Fmt("GXSetTevColor(%u, 127, 63, 255, 255)", GX_TEVREG1)));
    // The stage changes bypass the normal configuration, so it is marked as changed; a later
    // packet with the same program would otherwise keep the shadow stages.
    EXPECT_EQ(u32{glv_TexConfigChanged}, glx_GetSendState().dirtyFlags);

    TestPacket next(glHash("3d unlit"), 0x01);
    gxHostClearLog();
    // Only the packet bit is passed. The configuration is therefore applied again because of the
    // stored dirty flag, which must be zero afterwards.
    glx_SendFrame_cb(GLV_Shadow0, glv_Packet, &next.packet);
    EXPECT_TRUE(Called(Fmt("GXSetTevSwapMode(0, %u, %u)", GX_TEV_SWAP0, GX_TEV_SWAP0)));
    EXPECT_FALSE(Calls("GXSetTevOrder(").empty()); // the configuration applied again
    EXPECT_EQ(0u, glx_GetSendState().dirtyFlags);
}

TEST_F(glx_SwitchUserData_Test, SpecularLightsNeedAGlossConfiguration)
{
    glx_SendFrame_cb(GLV_Characters, glv_BatchStart, nullptr);
    const GLSpecularUserData light{{0, 0, 1}, {1, 1, 1, 1}, 0.5f, 8.0f};
    // The value 0x11 gives a configuration with gloss and 0x01 one without. The same light must
    // load once for the first and be ignored for the second.
    for (u8 value : {u8{0x01}, u8{0x11}}) {
        TestPacket p(glHash("3d pointlit"), value);
        Attach(p.packet, GLUD_Specular, std::vector<GLSpecularUserData>{light});
        // The program and its texture configuration are put in place before the user data, because
        // whether specular lights load depends on the current configuration.
        glx_GetSendState().program = p.packet.state.program;
        glx_SwitchTexConfig(p.packet);
        gxHostClearLog();
        glx_SwitchUserData(&p.packet);
        const std::vector<std::string> loads = Calls("GXLoadLightObjImm(");
        ASSERT_EQ(value == 0x11 ? 1u : 0u, loads.size()) << int{value};
        if (value == 0x11) {
            // 255.5 x 1 x 0.5 x 1.25 = 159; shininess from the exponent.
            EXPECT_NE(std::string::npos, loads[0].find("colour 159 159 159 159")) << loads[0];
            // The specular light takes bit 0x10, outside the 0x0F used by the point lights, and
            // drives the second colour channel on its own.
            EXPECT_NE(std::string::npos, loads[0].find("0x10)")) << loads[0];
            EXPECT_TRUE(Called(Fmt("GXSetChanCtrl(%u, 1, %u, %u, 0x10, %u, %u)", GX_COLOR1, GX_SRC_REG, GX_SRC_REG,
                                   GX_DF_NONE, GX_AF_SPEC)));
        }
    }
}
