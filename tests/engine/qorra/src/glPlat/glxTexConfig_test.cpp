// Texture-environment configurations: generators, stages and the recorded stage numbers per value and program.
#include "SendTestData.h"

#include "engine/global/src/gl/glConstant.h"
#include "engine/qorra/src/glPlat/glxTexConfig.h"

#include <gtest/gtest.h>

namespace {

class glx_SwitchTexConfig_Test : public SendFixture {
protected:
    // Programs the configuration as the sender does when the program and configuration change.
    static u32 Switch(const char* program, u8 value)
    {
        TestPacket p(glHash(program), value);
        glx_SendFrame_cb(GLV_Debug, glv_BatchStart, nullptr);
        glxSendState& st = glx_GetSendState();
        st.program = p.packet.state.program;
        st.normals = p.packet.state.program == glx_GetPrograms().pointlit3d;
        gxHostClearLog();
        return glx_SwitchTexConfig(p.packet);
    }
};

} // namespace

TEST_F(glx_SwitchTexConfig_Test, DiffuseAloneModulatesByTheLitColourAndDoublesUnderUnlit2x)
{
    for (const char* program : {"3d unlit", "3d unlit 2x"}) {
        Switch(program, 0x01);
        const bool doubled = std::string(program) == "3d unlit 2x";
        EXPECT_TRUE(Called(Fmt("GXSetTevOrder(0, %u, %u, %u)", GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0))) << program;
        EXPECT_TRUE(Called(Fmt("GXSetTevColorIn(0, %u, %u, %u, %u)", GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO)));
        EXPECT_TRUE(Called(Fmt("GXSetTevAlphaIn(0, %u, %u, %u, %u)", GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO)));
        EXPECT_EQ(doubled, Called(Fmt("GXSetTevColorOp(0, %u, %u, %u, 1, %u)", GX_TEV_ADD, GX_TB_ZERO,
                                      GX_CS_SCALE_2, GX_TEVREG0)))
            << program;
        const glxSendState& st = glx_GetSendState();
        EXPECT_EQ(0, st.rasAlphaStage);
        EXPECT_EQ(1, st.rasAlphaArg);
        EXPECT_EQ(GX_VA_TEX0, st.texattr[GLTT_Diffuse]);
        EXPECT_EQ(0xFF, st.texattr[GLTT_Detail]);
    }
}

TEST_F(glx_SwitchTexConfig_Test, GlossAddsTheSpecularChannelAndAllowsSpecularLights)
{
    // Under a program without normals the gloss slot turns them on and asks for the normal matrix.
    EXPECT_EQ(glv_StreamsChanged | glv_MatrixChanged, Switch("3d unlit", 0x11));
    const glxSendState& st = glx_GetSendState();
    EXPECT_TRUE(st.allowSpecular);
    EXPECT_TRUE(st.normals);
    EXPECT_EQ(1, st.glossStage);
    EXPECT_EQ(1, st.glossCoord);
    EXPECT_TRUE(Called(Fmt("GXSetTevOrder(1, %u, %u, %u)", GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR1A1)));
    EXPECT_TRUE(Called(Fmt("GXSetTevColorIn(1, %u, %u, %u, %u)", GX_CC_ZERO, GX_CC_RASC, GX_CC_TEXC, GX_CC_CPREV)));
    EXPECT_EQ(GX_VA_TEX1, st.texattr[GLTT_Gloss]);

    EXPECT_EQ(u32{glv_StreamsChanged}, Switch("3d pointlit", 0x11));
    EXPECT_EQ(u32{glv_StreamsChanged}, Switch("3d unlit", 0x01));
    EXPECT_FALSE(glx_GetSendState().allowSpecular);
    EXPECT_EQ(-1, glx_GetSendState().glossStage);
}

TEST_F(glx_SwitchTexConfig_Test, TheLightingRampLooksTheBumpSlotUpByTheLitColour)
{
    for (f32 range : {1.0f, 0.5f}) {
        glConstantSet("lighting/range", zkVector4{{{range, 0, 0, 0}}});
        glx_SendReset();
        Switch("3d pointlit", 0x21);
        EXPECT_TRUE(Called(Fmt("GXSetTexCoordGen2(1, %u, %u, %u, 0, %u)", GX_TG_SRTG, GX_TG_COLOR0, GX_IDENTITY,
                               GX_PTIDENTITY)));
        EXPECT_TRUE(Called(Fmt("GXSetTevOrder(0, %u, %u, %u)", GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR0A0)));
        EXPECT_TRUE(Called(Fmt("GXSetTevColorOp(1, %u, %u, %u, 1, %u)", GX_TEV_ADD, GX_TB_ZERO,
                               range == 1.0f ? GX_CS_SCALE_1 : GX_CS_SCALE_2, GX_TEVPREV)))
            << range;
        EXPECT_EQ(1, glx_GetSendState().rasAlphaStage);
    }
    // The crowd programs take coordinate 0 through the crowd frame matrix.
    Switch("3d crowd", 0x21);
    EXPECT_TRUE(Called(Fmt("GXSetTexCoordGen2(0, %u, %u, %u, 0, %u)", GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX8,
                           GX_PTIDENTITY)));
}

TEST_F(glx_SwitchTexConfig_Test, TheMovieLoadsItsColourConversionIntoRegisterZero)
{
    Switch("2d movie", 0x07);
    EXPECT_TRUE(Called(Fmt("GXSetTevColorS10(%u, -90, 0, -114, 135)", GX_TEVREG0)));
    EXPECT_TRUE(Called("GXSetNumTevStages(4)"));
    Switch("3d unlit", 0x07);
    EXPECT_FALSE(Called(Fmt("GXSetTevColorS10(%u, -90, 0, -114, 135)", GX_TEVREG0)));
    EXPECT_TRUE(Called("GXSetNumTevStages(6)"));
    EXPECT_EQ(2, glx_GetSendState().rasAlphaStage);
    EXPECT_EQ(2, glx_GetSendState().rasAlphaArg);
}

TEST_F(glx_SwitchTexConfig_Test, UnknownValuesAndCrowdOnlyValuesConfigureOnlyTheReset)
{
    struct Case {
        const char* program;
        u8 value;
    };
    for (const Case& c : {Case{"3d unlit", 0x02}, Case{"3d crowd", 0x05}, Case{"3d crowd lit", 0x11}}) {
        Switch(c.program, c.value);
        EXPECT_TRUE(Calls("GXSetTevOrder(").empty()) << c.program << " " << int{c.value};
        EXPECT_EQ(4u, Calls("GXSetTexCoordGen2(").size());
        EXPECT_EQ(-1, glx_GetSendState().rasAlphaStage);
    }
}
