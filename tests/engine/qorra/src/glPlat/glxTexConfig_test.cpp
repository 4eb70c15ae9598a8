// Texture-environment configurations: generators, stages and the recorded stage numbers per value and program;
// every row of the configuration table worked out stage by stage against what the programmed stages compute.
#include "SendTestData.h"

#include "engine/global/src/gl/glConstant.h"
#include "engine/qorra/src/glPlat/glxTexConfig.h"
#include "platform/gx/gx_local.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Switches texture-environment configurations on the recording GX back end and checks the result
// in three places: the logged calls, the glxSendState fields and the GX state itself. The first
// tests look for single calls and recorded stage numbers. The last one goes through a table: each
// row gives its stages as formulas, Expected evaluates them, RunStages emulates the combiner
// stages that g_gx holds after the switch, and the two must agree after every stage. Both sides
// start from the same made-up textures, channels, constants and registers, which have to be loaded
// around Switch in a fixed order.
class glx_SwitchTexConfig_Test : public SendFixture {
protected:
    // Programs the configuration as the sender does when the program and configuration change.
    static u32 Switch(const char* program, u8 value)
    {
        TestPacket p(glHash(program), value);
        glx_SendFrame_cb(GLV_Debug, glv_BatchStart, nullptr);
        // The program and the normals flag are filled in by hand because the test calls
        // glx_SwitchTexConfig directly. Only the pointlit3d program starts with normals on, which
        // decides the flags the gloss test gets back.
        glxSendState& st = glx_GetSendState();
        st.program = p.packet.state.program;
        st.normals = p.packet.state.program == glx_GetPrograms().pointlit3d;
        // Clearing the log last leaves only the configuration's own calls for Called and Calls to
        // find.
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
        // A stage computes d + (1 - c) * a + c * b from inputs a, b, c, d in this order, so zero,
        // texture, raster, zero is texture times lit colour.
        EXPECT_TRUE(Called(Fmt("GXSetTevColorIn(0, %u, %u, %u, %u)", GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO)));
        EXPECT_TRUE(Called(Fmt("GXSetTevAlphaIn(0, %u, %u, %u, %u)", GX_CA_ZERO, GX_CA_RASA, GX_CA_TEXA, GX_CA_ZERO)));
        // Comparing with doubled checks both ways: the 2x program must scale by 2 and the plain
        // one must not.
        EXPECT_EQ(doubled, Called(Fmt("GXSetTevColorOp(0, %u, %u, %u, 1, %u)", GX_TEV_ADD, GX_TB_ZERO,
                                      GX_CS_SCALE_2, GX_TEVREG0)))
            << program;
        const glxSendState& st = glx_GetSendState();
        EXPECT_EQ(0, st.rasAlphaStage);
        // The argument number counts the alpha inputs from 0: the raster alpha is the second of
        // the four above, hence 1.
        EXPECT_EQ(1, st.rasAlphaArg);
        EXPECT_EQ(GX_VA_TEX0, st.texattr[GLTT_Diffuse]);
        // 0xFF marks a texture slot that the configuration does not use.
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
    // With the previous result as d, this adds the specular channel times the gloss texture to
    // what stage 0 left.
    EXPECT_TRUE(Called(Fmt("GXSetTevColorIn(1, %u, %u, %u, %u)", GX_CC_ZERO, GX_CC_RASC, GX_CC_TEXC, GX_CC_CPREV)));
    EXPECT_EQ(GX_VA_TEX1, st.texattr[GLTT_Gloss]);

    EXPECT_EQ(u32{glv_StreamsChanged}, Switch("3d pointlit", 0x11));
    EXPECT_EQ(u32{glv_StreamsChanged}, Switch("3d unlit", 0x01));
    // Going back to diffuse alone must withdraw what gloss had set, or later draws would still
    // count as specular.
    EXPECT_FALSE(glx_GetSendState().allowSpecular);
    EXPECT_EQ(-1, glx_GetSendState().glossStage);
}

TEST_F(glx_SwitchTexConfig_Test, TheLightingRampLooksTheBumpSlotUpByTheLitColour)
{
    // The expected colour scale is 1 / range for these two values: 1 for 1.0 and 2 for 0.5.
    for (f32 range : {1.0f, 0.5f}) {
        glConstantSet("lighting/range", zkVector4{{{range, 0, 0, 0}}});
        glx_SendReset();
        Switch("3d pointlit", 0x21);
        // The generator uses the lit colour's red and green as the coordinate, so the texture in
        // the bump slot works as a lookup table indexed by light.
        EXPECT_TRUE(Called(Fmt("GXSetTexCoordGen2(1, %u, %u, %u, 0, %u)", GX_TG_SRTG, GX_TG_COLOR0, GX_IDENTITY,
                               GX_PTIDENTITY)));
        // The lookup runs first, in stage 0; stage 1 then multiplies in the diffuse texture and
        // carries the scale, which is why the next check looks at stage 1.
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
    // Two of the offsets are negative, so they need the signed ten-bit call; the ordinary register
    // colour holds only 0 to 255.
    EXPECT_TRUE(Called(Fmt("GXSetTevColorS10(%u, -90, 0, -114, 135)", GX_TEVREG0)));
    EXPECT_TRUE(Called("GXSetNumTevStages(4)"));
    // The same value under another program is an ordinary layered configuration with six stages,
    // and the movie's register load must not appear.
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
    // Values 0x05 and 0x11 are in the table below under "3d pointlit", yet under these crowd
    // programs they set up no stage, just as 0x02 does under "3d unlit".
    for (const Case& c : {Case{"3d unlit", 0x02}, Case{"3d crowd", 0x05}, Case{"3d crowd lit", 0x11}}) {
        Switch(c.program, c.value);
        EXPECT_TRUE(Calls("GXSetTevOrder(").empty()) << c.program << " " << int{c.value};
        // The four generator calls come from the reset, which runs even when no configuration
        // follows.
        EXPECT_EQ(4u, Calls("GXSetTexCoordGen2(").size());
        EXPECT_EQ(-1, glx_GetSendState().rasAlphaStage);
    }
}

namespace {

// A colour's red, green and blue, in units of 255.
struct Col {
    f32 r, g, b;
};
// The operators work channel by channel and never clamp, so a formula may leave 0 to 1. Expected
// clamps once, after the scale, which is also the order in RunStages.
Col operator+(Col x, Col y) { return {x.r + y.r, x.g + y.g, x.b + y.b}; }
Col operator*(Col x, Col y) { return {x.r * y.r, x.g * y.g, x.b * y.b}; }
Col operator*(f32 k, Col x) { return {k * x.r, k * x.g, k * x.b}; }
Col Inv(Col x) { return {1 - x.r, 1 - x.g, 1 - x.b}; }
Col Grey(f32 v) { return {v, v, v}; }

// What a stage of the table reads, in the table's names: its texture and rasterised colour, the constants, and
// the result registers as the earlier stages left them.
struct Env {
    // Prev and C0 are result registers 0 and 1 of the arrays below; Expected refreshes them before
    // each stage, so a formula sees the work of the stages before it.
    Col T, R, Prev, C0;
    f32 TA, RA, PrevA, A0;
    Col K[4];
    f32 KA[4];
    f32 UnselectedKA; // Ak of a stage that selects no constant alpha: what it selected before (K2 here)
};

enum : u8 {
    // Only the colour is doubled; the alpha formula is used as it stands.
    kScale2 = 0x01,   // colour at scale 2 ("lighting/range" 0.5 in this test, or the 2x program)
    kCReg0 = 0x02,    // colour into register 0
    kAReg0 = 0x04,    // alpha into register 0
    // The movie's first stages need this: red starts at -90, and 38 * 77 / 255 adds about 11.5,
    // leaving -78.5. Clamping there would lose the negative part that later stages build on.
    kCNoClamp = 0x08,
    kANoClamp = 0x10,
};
constexpr int kNo = -1;    // no coordinate, map or channel
// The order checks skip such a stage, and Expected treats it like kNo, with texture and raster
// colour zero.
constexpr int kUnset = -2; // order left as it was

struct ExpStage {
    // The channel is 0 for GX_COLOR0A0 and 1 for GX_COLOR1A1, and also serves as the index into
    // kRas.
    int coord, map, chan;
    // Plain function pointers suffice because the lambdas in the table capture nothing; all they
    // read comes through Env.
    Col (*colour)(const Env&);
    f32 (*alpha)(const Env&);
    u8 flags;
};

struct Row {
    u8 value;
    const char* program;
    u32 gens;
    int rampGen;  // generator made from the lit colour, kNo for none
    bool crowdGen; // generator 0 through the crowd frame matrix
    // These are the values expected in glxSendState, with -1 where the configuration records none.
    int rasStage, rasArg, glossStage, glossCoord;
    std::vector<ExpStage> stages;
};

// Stage inputs shared by many rows.
Col RasTex(const Env& e) { return e.R * e.T; }
f32 RasTexA(const Env& e) { return e.RA * e.TA; }
Col Tex(const Env& e) { return e.T; }
f32 Zero(const Env&) { return 0; }
f32 PrevA(const Env& e) { return e.PrevA; }
// The stage multiplies the constant alpha by itself. With K2 left selected at 64 of 255 that is
// about 0.063.
f32 KaKa(const Env& e) { return e.UnselectedKA * e.UnselectedKA; }
Col PrevTex(const Env& e) { return e.Prev * e.T; }
f32 KaTexA(const Env& e) { return e.UnselectedKA * e.TA; }
Col TexPlusPrev(const Env& e) { return e.T + e.Prev; }
Col GlossAdd(const Env& e) { return e.Prev + e.R * e.T; }
Col TexK0(const Env& e) { return e.T * e.K[0]; }
f32 TexK0A(const Env& e) { return e.TA * e.KA[0]; }
// After a TexK0 stage this completes a blend of two textures, K0 * first + (1 - K0) * second. In
// red, with K0 at 77 and the textures at 26 and 38, it gives 7.85 + 26.53, about 34.4 of 255.
Col BlendK0(const Env& e) { return e.Prev + Inv(e.K[0]) * e.T; }
f32 BlendK0A(const Env& e) { return e.PrevA + (1 - e.KA[0]) * e.TA; }
// The lit base waits in register 0 while the gloss is worked out in the previous-result register;
// here the gloss is scaled by K3 and added.
Col FinalGloss(const Env& e) { return e.C0 + e.K[3] * e.Prev; }
f32 FinalGlossA(const Env& e) { return e.A0 + e.KA[3] * e.PrevA; }

// The configuration table, row by row: generators, then per stage its order and what it computes.
const std::vector<Row>& Rows()
{
    // A value may appear twice under different programs, as 0x07 and 0x23 do, because the program
    // also selects the configuration. As an example of reading a row, 0x21 under "3d pointlit" has
    // two generators, number 1 being the ramp, and its vertex alpha recorded at stage 1, input 1.
    // Its red is 38 after stage 0 and 38 * 26 / 255 * 2, about 7.7 of 255, after stage 1.
    static const std::vector<Row> rows = {
        {0x00, "3d pointlit", 0, kNo, false, 0, 1, -1, -1,
         {{kNo, kNo, 0, [](const Env& e) { return e.R; }, [](const Env& e) { return e.RA * e.UnselectedKA; }, 0}}},
        {0x01, "3d unlit", 1, kNo, false, 0, 1, -1, -1, {{0, 0, 0, RasTex, RasTexA, 0}}},
        {0x03, "3d pointlit", 2, kNo, false, 2, 2, -1, -1,
         {{0, 0, 0, TexK0, TexK0A, 0},
          {1, 1, kNo, BlendK0, BlendK0A, 0},
          {kNo, kNo, 0, [](const Env& e) { return e.Prev * e.R; }, [](const Env& e) { return e.PrevA * e.RA; }, 0}}},
        {0x05, "3d pointlit", 2, kNo, false, 0, 1, -1, -1,
         {{0, 0, 0, RasTex, RasTexA, 0}, {1, 1, kNo, PrevTex, PrevA, 0}}},
        {0x07, "2d movie", 3, kNo, false, -1, -1, -1, -1,
         {{1, 1, kNo, [](const Env& e) { return e.C0 + e.T * e.K[0]; },
           [](const Env& e) { return e.A0 - e.TA * e.KA[0]; }, kCNoClamp | kANoClamp},
          {1, 2, kNo, [](const Env& e) { return e.Prev + e.T * e.K[1]; },
           [](const Env& e) { return e.PrevA - e.TA * e.KA[1]; }, kScale2 | kCNoClamp | kANoClamp},
          {0, 0, kNo, TexPlusPrev, [](const Env& e) { return e.PrevA + e.TA; }, 0},
          {kNo, kNo, kNo, [](const Env& e) { return Inv(e.K[2]) * Grey(e.PrevA) + e.Prev * e.K[2]; }, Zero, 0}}},
        {0x09, "3d pointlit", 2, kNo, false, 0, 1, -1, -1,
         {{0, 0, 0, RasTex, RasTexA, 0}, {1, 1, kNo, TexPlusPrev, PrevA, 0}}},
        {0x0d, "3d pointlit", 3, kNo, false, 0, 1, -1, -1,
         {{0, 0, 0, RasTex, RasTexA, 0}, {1, 1, kNo, PrevTex, PrevA, 0}, {2, 2, kNo, TexPlusPrev, PrevA, 0}}},
        {0x11, "3d pointlit", 2, kNo, false, 0, 1, 1, 1,
         {{0, 0, 0, RasTex, RasTexA, 0}, {1, 1, 1, GlossAdd, PrevA, 0}}},
        {0x13, "3d pointlit", 3, kNo, false, 0, 1, 3, 2,
         {{0, 0, 0, TexK0, RasTexA, 0},
          {1, 1, kNo, BlendK0, PrevA, 0},
          {kNo, kNo, 0, [](const Env& e) { return e.Prev * e.R; }, PrevA, 0},
          {2, 2, 1, GlossAdd, PrevA, 0}}},
        {0x15, "3d pointlit", 3, kNo, false, 0, 1, 2, 2,
         {{0, 0, 0, RasTex, RasTexA, 0}, {1, 1, kNo, PrevTex, PrevA, 0}, {2, 2, 1, GlossAdd, PrevA, 0}}},
        {0x19, "3d pointlit", 3, kNo, false, 0, 1, 2, 2,
         {{0, 0, 0, RasTex, RasTexA, 0}, {1, 1, kNo, TexPlusPrev, PrevA, 0}, {2, 2, 1, GlossAdd, PrevA, 0}}},
        {0x21, "3d pointlit", 2, 1, false, 1, 1, -1, -1,
         {{1, 1, 0, Tex, KaKa, 0}, {0, 0, kNo, PrevTex, KaTexA, kScale2}}},
        {0x23, "3d pointlit dirt", 3, 2, false, -1, -1, -1, -1,
         {{2, 2, 0, Tex, Zero, kCReg0},
          {1, 1, kNo, [](const Env& e) { return e.K[0] + e.T; }, TexK0A, 0},
          {0, 0, kNo, PrevTex, BlendK0A, 0},
          {kNo, kNo, kNo, [](const Env& e) { return e.Prev * e.C0; }, PrevA, kScale2}}},
        {0x25, "3d pointlit", 3, 2, false, 1, 1, -1, -1,
         {{2, 2, 0, Tex, KaKa, 0}, {0, 0, kNo, PrevTex, KaTexA, 0}, {1, 1, kNo, PrevTex, PrevA, kScale2}}},
        {0x29, "3d pointlit", 3, 2, false, 1, 1, -1, -1,
         {{2, 2, 0, Tex, KaKa, 0},
          {0, 0, kNo, PrevTex, KaTexA, kScale2},
          {1, 1, kNo, TexPlusPrev, [](const Env& e) { return e.PrevA + e.UnselectedKA * e.UnselectedKA; }, 0}}},
        {0x31, "3d pointlit", 3, 2, false, 1, 1, 2, 1,
         {{2, 2, 0, Tex, KaKa, kScale2},
          {0, 0, kNo, PrevTex, KaTexA, kCReg0 | kAReg0},
          {1, 1, 1, RasTex, Zero, 0},
          {kNo, kNo, kNo, FinalGloss, FinalGlossA, 0}}},
        {0x35, "3d pointlit", 4, 3, false, -1, -1, 3, 2,
         {{3, 3, 0, Tex, KaKa, kScale2},
          {0, 0, kNo, PrevTex, KaTexA, kCReg0 | kAReg0},
          {1, 1, kNo, [](const Env& e) { return e.C0 * e.T; }, KaKa, kCReg0},
          {2, 2, 1, RasTex, Zero, 0},
          {kNo, kNo, kNo, FinalGloss, FinalGlossA, 0}}},
        {0x39, "3d pointlit", 4, 3, false, -1, -1, 2, 2,
         {{3, 3, 0, Tex, KaKa, kScale2},
          {0, 0, kNo, PrevTex, KaTexA, kCReg0 | kAReg0},
          {2, 2, 1, RasTex, Zero, 0},
          {1, 1, kNo, PrevTex, Zero, 0},
          {kNo, kNo, kNo, FinalGloss, FinalGlossA, 0}}},
        {0x07, "3d pointlit", 3, kNo, false, 2, 2, -1, -1,
         {{0, 0, 0, TexK0, TexK0A, 0},
          {1, 1, kNo, BlendK0, BlendK0A, 0},
          {kNo, kNo, 0, [](const Env& e) { return e.Prev * e.R; }, [](const Env& e) { return e.PrevA * e.RA; }, kCReg0},
          {2, 2, kNo, [](const Env& e) { return e.K[1] * e.T; }, PrevA, 0},
          {kNo, kNo, kNo, [](const Env& e) { return e.K[2] + e.Prev; }, PrevA, 0},
          {kUnset, kUnset, kUnset, [](const Env& e) { return e.C0 * e.Prev; }, PrevA, 0}}},
        {0x23, "3d unlit", 3, 2, false, -1, -1, -1, -1,
         {{2, 2, 0, Tex, Zero, kScale2 | kCReg0},
          {0, 0, kNo, TexK0, TexK0A, 0},
          {1, 1, kNo, BlendK0, BlendK0A, 0},
          {kNo, kNo, kNo, [](const Env& e) { return e.Prev * e.C0; }, PrevA, 0}}},
        {0x01, "3d crowd", 1, kNo, true, 0, 1, -1, -1, {{0, 0, 0, RasTex, RasTexA, 0}}},
        {0x21, "3d crowd lit", 2, 1, true, 1, 1, -1, -1,
         {{1, 1, 0, Tex, KaKa, 0}, {0, 0, kNo, PrevTex, KaTexA, kScale2}}},
    };
    return rows;
}

// The inputs of the test, in units of 255: every channel and every texture different.
constexpr u8 kRas[2][4] = {{51, 77, 102, 128}, {38, 13, 26, 89}};
// The alpha of K2, 64, is also what stages without a constant selection of their own read, since
// the table test selects K2 everywhere beforehand.
constexpr u8 kKonst[4][4] = {{77, 128, 179, 153}, {51, 102, 26, 204}, {153, 77, 51, 64}, {115, 38, 89, 140}};
// Row 0 is the previous-result register and rows 1 to 3 are registers 0 to 2. Nonzero contents
// expose a stage that reads a register nobody has written.
constexpr u8 kReg[4][4] = {{10, 20, 30, 40}, {12, 24, 36, 48}, {14, 28, 42, 56}, {16, 32, 48, 64}};
constexpr u8 kTex[4][4] = {{26, 51, 31, 77}, {38, 59, 41, 102}, {51, 67, 51, 128}, {64, 75, 61, 153}};

// The argument is an int so that the movie's negative register values convert too.
f32 Unit(int v) { return static_cast<f32>(v) / 255.0f; }

// Runs the stages GX holds now on the inputs above; after each stage the four result registers (PREV, REG0 to
// REG2), each R, G, B, A.
std::vector<std::vector<f32>> RunStages()
{
    f32 reg[4][4];
    // The registers are taken from GX and not from kReg, so a load made by the configuration
    // itself, like the movie's, takes part.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            reg[r][c] = Unit(g_gx.m_tevReg[r][c]);
    std::vector<std::vector<f32>> out;
    for (u32 s = 0; s < g_gx.m_numTevStages; ++s) {
        const gxTevStage& st = g_gx.m_tev[s];
        f32 tex[4] = {};
        // A stage without a texture holds the null map number, which is above 3, and reads zeros.
        if (st.m_map < 4)
            for (int c = 0; c < 4; ++c)
                tex[c] = Unit(kTex[st.m_map][c]);
        f32 ras[4] = {};
        if (st.m_chan == GX_COLOR0A0 || st.m_chan == GX_COLOR1A1)
            for (int c = 0; c < 4; ++c)
                ras[c] = Unit(kRas[st.m_chan == GX_COLOR0A0 ? 0 : 1][c]);
        auto konst = [&](u32 sel, int c) -> f32 {
            // The first eight selections are fixed fractions, from 0 for 8/8 down to 7 for 1/8.
            if (sel <= GX_TEV_KCSEL_1_8)
                return static_cast<f32>(8 - sel) / 8.0f;
            if (sel >= GX_TEV_KCSEL_K0 && sel <= GX_TEV_KCSEL_K3)
                return Unit(kKonst[sel - GX_TEV_KCSEL_K0][c]);
            // Single-channel selections run through the four constants for red, then for green,
            // blue and alpha. The alpha of K2 is 14 places after the red of K0: 14 % 4 is constant
            // 2 and 14 / 4 is channel 3. Alpha selections use the same numbering, so alphaIn
            // shares this function.
            const u32 k = (sel - GX_TEV_KCSEL_K0_R) % 4, channel = (sel - GX_TEV_KCSEL_K0_R) / 4;
            return Unit(kKonst[k][channel]);
        };
        // An alpha taken as a colour input is the same for red, green and blue, so those cases
        // ignore c.
        auto colourIn = [&](u32 in, int c) -> f32 {
            switch (in) {
            case GX_CC_CPREV: return reg[0][c];
            case GX_CC_APREV: return reg[0][3];
            case GX_CC_C0: return reg[1][c];
            case GX_CC_A0: return reg[1][3];
            case GX_CC_C1: return reg[2][c];
            case GX_CC_A1: return reg[2][3];
            case GX_CC_C2: return reg[3][c];
            case GX_CC_A2: return reg[3][3];
            case GX_CC_TEXC: return tex[c];
            case GX_CC_TEXA: return tex[3];
            case GX_CC_RASC: return ras[c];
            case GX_CC_RASA: return ras[3];
            case GX_CC_ONE: return 1.0f;
            case GX_CC_HALF: return 0.5f;
            case GX_CC_KONST: return konst(st.m_kcsel, c);
            default: return 0.0f;
            }
        };
        auto alphaIn = [&](u32 in) -> f32 {
            switch (in) {
            case GX_CA_APREV: return reg[0][3];
            case GX_CA_A0: return reg[1][3];
            case GX_CA_A1: return reg[2][3];
            case GX_CA_A2: return reg[3][3];
            case GX_CA_TEXA: return tex[3];
            case GX_CA_RASA: return ras[3];
            case GX_CA_KONST: return konst(st.m_kasel, 3);
            default: return 0.0f;
            }
        };
        auto apply = [](const gxTevOp& op, f32 a, f32 b, f32 c, f32 d) {
            const f32 blend = (1 - c) * a + c * b;
            // Subtracting takes the blend away from d, not d from the blend. The movie's alpha
            // depends on this, as A0 - TA * KA0.
            f32 v = op.m_op == GX_TEV_SUB ? d - blend : d + blend;
            v += op.m_bias == GX_TB_ADDHALF ? 0.5f : op.m_bias == GX_TB_SUBHALF ? -0.5f : 0.0f;
            // The table is indexed by the GX scale number, whose last entry is a halving. The bias
            // is added before the scale and the clamp comes last.
            const f32 scales[] = {1.0f, 2.0f, 4.0f, 0.5f};
            v *= scales[op.m_scale];
            // Without the clamp a register still holds only signed ten-bit values, -1024 to 1023
            // in units of 255.
            return op.mbClamp ? std::clamp(v, 0.0f, 1.0f) : std::clamp(v, -1024 / 255.0f, 1023 / 255.0f);
        };
        f32 colour[3];
        for (int c = 0; c < 3; ++c)
            colour[c] = apply(st.m_colourOp, colourIn(st.m_colourIn[0], c), colourIn(st.m_colourIn[1], c),
                              colourIn(st.m_colourIn[2], c), colourIn(st.m_colourIn[3], c));
        // Colour and alpha are both worked out before either is stored, because a colour input may
        // read the alpha of the register being written. The movie's last stage uses the previous
        // alpha for its colour and leaves alpha 0; storing alpha first would feed it that 0.
        const f32 alpha = apply(st.m_alphaOp, alphaIn(st.m_alphaIn[0]), alphaIn(st.m_alphaIn[1]),
                                alphaIn(st.m_alphaIn[2]), alphaIn(st.m_alphaIn[3]));
        for (int c = 0; c < 3; ++c)
            reg[st.m_colourOp.m_reg][c] = colour[c];
        reg[st.m_alphaOp.m_reg][3] = alpha;
        // The four registers lie in a row in memory, so this copies all 16 numbers as they stand
        // after the stage.
        out.emplace_back(&reg[0][0], &reg[0][0] + 16);
    }
    return out;
}

// The same, worked out from the table's formulas.
std::vector<std::vector<f32>> Expected(const Row& row)
{
    f32 reg[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            reg[r][c] = Unit(kReg[r][c]);
    // Switch loads register 0 for this program after the test has filled it from kReg, so the
    // expected start differs in that one register.
    if (std::string(row.program) == "2d movie") {
        const int s10[4] = {-90, 0, -114, 135};
        for (int c = 0; c < 4; ++c)
            reg[1][c] = Unit(s10[c]);
    }
    Env e{};
    for (int k = 0; k < 4; ++k) {
        e.K[k] = {Unit(kKonst[k][0]), Unit(kKonst[k][1]), Unit(kKonst[k][2])};
        e.KA[k] = Unit(kKonst[k][3]);
    }
    // This holds only because the table test selects K2 for every stage before it switches; the
    // two must change together.
    e.UnselectedKA = e.KA[2];
    std::vector<std::vector<f32>> out;
    for (const ExpStage& st : row.stages) {
        const u8* t = st.map >= 0 ? kTex[st.map] : nullptr;
        e.T = t != nullptr ? Col{Unit(t[0]), Unit(t[1]), Unit(t[2])} : Grey(0);
        e.TA = t != nullptr ? Unit(t[3]) : 0;
        const u8* r = st.chan >= 0 ? kRas[st.chan] : nullptr;
        e.R = r != nullptr ? Col{Unit(r[0]), Unit(r[1]), Unit(r[2])} : Grey(0);
        e.RA = r != nullptr ? Unit(r[3]) : 0;
        // Reading the registers again for each stage passes the results on, including those a
        // stage put into register 0.
        e.Prev = {reg[0][0], reg[0][1], reg[0][2]};
        e.PrevA = reg[0][3];
        e.C0 = {reg[1][0], reg[1][1], reg[1][2]};
        e.A0 = reg[1][3];
        Col c = st.colour(e);
        if ((st.flags & kScale2) != 0)
            c = 2.0f * c;
        f32 a = st.alpha(e);
        auto clamp = [](f32 v, bool on) { return on ? std::clamp(v, 0.0f, 1.0f) : v; };
        // Colour and alpha choose their register separately. Stage 0 of the 0x23 rows puts its
        // colour into register 0 but its zero alpha into the previous result.
        f32* cOut = reg[(st.flags & kCReg0) != 0 ? 1 : 0];
        cOut[0] = clamp(c.r, (st.flags & kCNoClamp) == 0);
        cOut[1] = clamp(c.g, (st.flags & kCNoClamp) == 0);
        cOut[2] = clamp(c.b, (st.flags & kCNoClamp) == 0);
        reg[(st.flags & kAReg0) != 0 ? 1 : 0][3] = clamp(a, (st.flags & kANoClamp) == 0);
        out.emplace_back(&reg[0][0], &reg[0][0] + 16);
    }
    return out;
}

// Coordinate and map numbers in the table equal the GX ones, so only kNo needs translating. kUnset
// must be filtered out by the caller, since the cast would turn it into a huge number.
u32 OrderValue(int v, u32 none)
{
    return v == kNo ? none : static_cast<u32>(v);
}

} // namespace

TEST_F(glx_SwitchTexConfig_Test, EveryRowOfTheTableComputesItsFormulas)
{
    // "lighting/range" 0.5: the lighting-ramp stages scale by 2.
    glConstantSet("lighting/range", zkVector4{{{0.5f, 0, 0, 0}}});
    glx_SendReset();
    for (const Row& row : Rows()) {
        const std::string what = Fmt("0x%02X under \"%s\"", row.value, row.program);
        // What the stages held before: register values, and every stage selecting K2 as its constants.
        for (int r = 0; r < 4; ++r)
            GXSetTevColor(static_cast<u32>(r), GXColor{kReg[r][0], kReg[r][1], kReg[r][2], kReg[r][3]});
        // Every stage is reset for each row, so that no selection from the row before can stand in
        // for one the configuration fails to make.
        for (u32 s = 0; s < GX_MAX_TEVSTAGE; ++s) {
            GXSetTevKColorSel(s, GX_TEV_KCSEL_K2);
            GXSetTevKAlphaSel(s, GX_TEV_KASEL_K2_A);
        }
        Switch(row.program, row.value);
        // The constants go in after the switch, so whatever it may load into them is replaced by
        // the test's values. The registers go in before it, because the movie's own load has to
        // survive.
        for (u32 k = 0; k < 4; ++k)
            GXSetTevKColor(k, GXColor{kKonst[k][0], kKonst[k][1], kKonst[k][2], kKonst[k][3]});

        // Generators: each from its own texture coordinate through the identity, except the lighting ramp (from
        // the lit colour) and the crowd's first (through the crowd frame matrix).
        EXPECT_EQ(row.gens, g_gx.m_numTexGens) << what;
        for (u32 n = 0; n < row.gens; ++n) {
            const gxTexGen& gen = g_gx.m_texGen[n];
            // A row without a ramp has kNo here, which no generator number equals.
            const bool ramp = static_cast<int>(n) == row.rampGen;
            EXPECT_EQ(ramp ? u32{GX_TG_SRTG} : u32{GX_TG_MTX2x4}, gen.m_func) << what << " generator " << n;
            EXPECT_EQ(ramp ? u32{GX_TG_COLOR0} : GX_TG_TEX0 + n, gen.m_src) << what << " generator " << n;
            EXPECT_EQ(n == 0 && row.crowdGen ? u32{GX_TEXMTX8} : u32{GX_IDENTITY}, gen.m_mtx)
                << what << " generator " << n;
        }
        // Stages: their order, and what each leaves in the result registers.
        ASSERT_EQ(row.stages.size(), g_gx.m_numTevStages) << what;
        for (size_t s = 0; s < row.stages.size(); ++s) {
            const ExpStage& st = row.stages[s];
            if (st.coord == kUnset)
                continue;
            const gxTevStage& got = g_gx.m_tev[s];
            EXPECT_EQ(OrderValue(st.coord, GX_TEXCOORD_NULL), got.m_coord) << what << " stage " << s;
            EXPECT_EQ(OrderValue(st.map, GX_TEXMAP_NULL), got.m_map) << what << " stage " << s;
            const u32 chan = st.chan == kNo ? u32{GX_COLOR_NULL} : st.chan == 0 ? u32{GX_COLOR0A0} : u32{GX_COLOR1A1};
            EXPECT_EQ(chan, got.m_chan) << what << " stage " << s;
        }
        const std::vector<std::vector<f32>> want = Expected(row);
        const std::vector<std::vector<f32>> got = RunStages();
        // Comparing all registers after every stage, not just the final colour, names the first
        // stage that goes wrong and catches writes to the wrong register. The tolerance covers
        // float rounding and is far below one step of 1/255.
        for (size_t s = 0; s < want.size(); ++s)
            for (size_t i = 0; i < 16; ++i)
                EXPECT_NEAR(want[s][i], got[s][i], 1e-5f)
                    << what << " stage " << s << " register " << i / 4 << " channel " << i % 4;

        // The recorded stage numbers (the lighting-ramp rows record their constant alpha's input as the one that
        // stands for the vertex alpha).
        const glxSendState& state = glx_GetSendState();
        EXPECT_EQ(row.rasStage, state.rasAlphaStage) << what;
        EXPECT_EQ(row.rasArg, state.rasAlphaArg) << what;
        EXPECT_EQ(row.glossStage, state.glossStage) << what;
        EXPECT_EQ(row.glossCoord, state.glossCoord) << what;
        // Without gloss the stage number is -1 and cannot index the stages. With it, the recorded
        // coordinate must be the one the gloss stage really reads.
        if (row.glossStage >= 0) {
            EXPECT_EQ(static_cast<u32>(row.glossCoord), g_gx.m_tev[row.glossStage].m_coord) << what;
        }
    }
}
