// Render state words: the field layout, width cuts, the 64-bit texture word across its halves, the default
// state and the current bundle.
#include "engine/global/src/gl/glRasterState.h"

#include "GraphicsFixture.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glMatrix.h"

#include <gtest/gtest.h>

using glRasterState = GraphicsFixture;

TEST_F(glRasterState, StartUpLaysOutTheFieldsAndDefaults)
{
    // In 0x000D0004, bits 18 and 19 are ColourWrite's 3, bit 16 is Culling's 1 and bit 2 is
    // DepthFunc's 1.
    EXPECT_EQ(0x000D0004u, glHandleizeRasterState());
    // Bits 30 to 53 are all set: the six-bit levels from ShadowLevel to BumpLocalLevel start at
    // their maximum of 63.
    EXPECT_EQ(0x003FFFFFC0FC0000ull, glHandleizeTextureState());
    EXPECT_EQ(0x000D0004u, glGetCurrentRasterState());
    EXPECT_EQ(0x003FFFFFC0FC0000ull, glGetCurrentTextureState());
    EXPECT_EQ(1u, glGetRasterState(GLS_Culling));
    EXPECT_EQ(3u, glGetRasterState(GLS_ColourWrite));
    // The entries at GLS_Num and GLTS_Num close the layout. They have no width, and their start is
    // the number of bits in use: FillMode at 21 with one bit gives 22.
    const struct {
        const gl_StateBitfield* mTable;
        int mField;
        s32 mStart;
        s32 mWidth;
    } cases[] = {
        {gl_GetRasterBitfields(), GLS_AlphaTestRef, 5, 8},   {gl_GetRasterBitfields(), GLS_FillMode, 21, 1},
        {gl_GetRasterBitfields(), GLS_Num, 22, 0},           {gl_GetTextureBitfields(), GLTS_BumpLocalWrap, 10, 2},
        {gl_GetTextureBitfields(), GLTS_DiffuseFilter, 12, 1}, {gl_GetTextureBitfields(), GLTS_ShadowLevel, 30, 6},
        {gl_GetTextureBitfields(), GLTS_Num, 54, 0},         {gl_GetMaterialBitfields(), GLMS_Glossiness, 0, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mStart, c.mTable[c.mField].startBit) << c.mField;
        EXPECT_EQ(c.mWidth, c.mTable[c.mField].numBits) << c.mField;
    }
}

TEST_F(glRasterState, FieldWritesCutToWidthAndReturnThePreviousValue)
{
    // 0x1FF needs nine bits and the field has eight, so 0xFF is stored. At bit 5 that adds 0x1FE0
    // to the word; an uncut value would spill into bit 13, where AlphaBlend starts.
    EXPECT_EQ(0u, glSetRasterState(GLS_AlphaTestRef, 0x1FF));
    EXPECT_EQ(0xFFu, glGetRasterState(GLS_AlphaTestRef));
    EXPECT_EQ(0x000D1FE4u, glHandleizeRasterState());
    EXPECT_EQ(0xFFu, glSetRasterState(GLS_AlphaTestRef, 0));
    EXPECT_EQ(0u, glSetRasterState(GLS_AlphaBlend, GLB_Subtractive));
    EXPECT_EQ(0x000DE004u, glHandleizeRasterState());

    // A given word is edited without touching the working word.
    u32 word = 0;
    // DepthFunc is two bits wide from bit 2, so 7 is cut to 3 and 3 << 2 gives 0x0C.
    EXPECT_EQ(0u, glSetRasterState(word, GLS_DepthFunc, 7));
    EXPECT_EQ(0x0000000Cu, word);
    EXPECT_EQ(0x000DE004u, glHandleizeRasterState());
}

TEST_F(glRasterState, TextureLevelsCrossTheHalvesOfTheTextureWord)
{
    // This field has two bits in the low 32-bit half and four in the high one, so a write done in
    // 32-bit arithmetic would lose part of it. The other levels must stay at 63.
    EXPECT_EQ(63u, glSetTextureState(GLTS_ShadowLevel, 0)); // bits 30 to 35
    EXPECT_EQ(0x003FFFFFC0FC0000ull & ~(0x3Full << 30), glHandleizeTextureState());
    EXPECT_EQ(63u, glGetTextureState(GLTS_SelfIllumLevel));
    EXPECT_EQ(63u, glGetTextureState(GLTS_DiffuseLevel));
    EXPECT_EQ(0u, glSetTextureState(GLTS_ShadowLevel, 63));
    EXPECT_EQ(63u, glGetTextureState(GLTS_ShadowLevel));
    EXPECT_EQ(0x003FFFFFC0FC0000ull, glHandleizeTextureState());

    u64 word = 0;
    glSetTextureState(word, GLTS_BumpLocalLevel, 0xFFFF);
    // Sixteen set bits are cut to the field's six, so nothing lands above bit 53.
    EXPECT_EQ(0x3Full << 48, word);
    glSetTextureState(word, GLTS_GlossWrap, GLTM_ClampClamp);
    EXPECT_EQ(3u, glGetTextureState(word, GLTS_GlossWrap));
    EXPECT_EQ((0x3Full << 48) | (3ull << 8), word);
}

TEST_F(glRasterState, DefaultStateResetsTheWordsAndTheCurrentBundle)
{
    // This is a reference to the live bundle, so the checks after the reset see the new values
    // without fetching it again.
    glStateBundle& bundle = gl_GetCurrentStateBundle();
    bundle.texconfig = 0xFF;
    bundle.materialstate = 0x55;
    bundle.userStateKey = 9;
    glSetCurrentProgram(glGetProgram("3d unlit"));
    glSetCurrentTexture(glGetTexture("a"), GLTT_Detail);
    glSetTextureState(GLTS_DiffuseWrap, 3);
    glSetRasterState(GLS_AlphaBlend, 1);

    glSetDefaultState(true);
    // Passing true sets the two lowest raster bits on top of the defaults, 0x4 | 0x3 = 0x7;
    // passing false leaves them clear. The bundle receives the same word.
    EXPECT_EQ(0x000D0007u, glHandleizeRasterState());
    EXPECT_EQ(0x000D0007u, bundle.raster);
    EXPECT_EQ(0x003FFFFFC0FC0000ull, bundle.texturestate);
    EXPECT_EQ(0xFFFFFFFFu, bundle.program);
    EXPECT_EQ(glGetIdentityMatrix(), bundle.matrix);
    for (u32 t : bundle.texture)
        EXPECT_EQ(0xFFFFFFFFu, t);
    EXPECT_EQ(0xC0u, bundle.texconfig); // the back end's bits 6 and 7 are kept
    // The material state and the user key are outside the reset: a caller that changes them has to
    // put them back itself.
    EXPECT_EQ(0x55u, bundle.materialstate);
    EXPECT_EQ(9u, bundle.userStateKey);

    glSetDefaultState(false);
    EXPECT_EQ(0x000D0004u, glGetCurrentRasterState());
}

TEST_F(glRasterState, CurrentTexturesKeepTheirConfigurationBits)
{
    const u32 gloss = glGetTexture("gloss");
    // The setter returns the slot's previous texture, and 0xFFFFFFFF stands for none. A real
    // texture sets the slot's bit in texconfig, and setting none clears it again, leaving the
    // other slots' bits alone.
    EXPECT_EQ(0xFFFFFFFFu, glSetCurrentTexture(gloss, GLTT_Gloss));
    EXPECT_EQ(GLTT_Gloss_bit, gl_GetCurrentStateBundle().texconfig);
    glSetCurrentTexture(glGetTexture("bump"), GLTT_BumpLocal);
    EXPECT_EQ(0x30u, gl_GetCurrentStateBundle().texconfig);
    EXPECT_EQ(gloss, glSetCurrentTexture(0xFFFFFFFFu, GLTT_Gloss));
    EXPECT_EQ(GLTT_BumpLocal_bit, gl_GetCurrentStateBundle().texconfig);
    // A slot outside the array is refused before anything is written, and the return value is the
    // same as for an empty slot.
    EXPECT_EQ(0xFFFFFFFFu, glSetCurrentTexture(1, static_cast<eGLTextureType>(6))); // no such slot
    EXPECT_EQ(GLTT_BumpLocal_bit, gl_GetCurrentStateBundle().texconfig);

    glStateBundle saved;
    glStateSave(saved);
    // The state is reset between save and restore so that a restore that did nothing would be
    // noticed.
    glSetDefaultState(false);
    glStateRestore(saved);
    EXPECT_EQ(GLTT_BumpLocal_bit, gl_GetCurrentStateBundle().texconfig);
    EXPECT_EQ(glGetTexture("bump"), gl_GetCurrentStateBundle().texture[GLTT_BumpLocal]);
}

// A handle is simply the hash of the name, so case matters and equal names give equal handles
// without any registration. Null gives the value that stands for none.
TEST(glGetProgram, HashesTheNameAndGivesNoneForNull)
{
    EXPECT_EQ(0xFFFFFFFFu, glGetProgram(nullptr));
    EXPECT_EQ(0xFFFFFFFFu, glGetTexture(nullptr));
    EXPECT_EQ(zkStringHash("3d unlit"), glGetProgram("3d unlit"));
    EXPECT_NE(glGetProgram("3d unlit"), glGetProgram("3D unlit"));
}
