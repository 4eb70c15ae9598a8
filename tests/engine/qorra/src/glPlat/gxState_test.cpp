// The GX state cache on the recorder: repeated requests skip GX, previous values come back, blending, the saved
// Z mode and the recorded alpha inputs.
#include "engine/qorra/src/glPlat/gxState.h"

#include "platform/gx/gxHost.h"

#include <gtest/gtest.h>

namespace {

// Checks the cache that sits in front of GX: a setter compares the request with the value it
// holds, calls GX when they differ, and several setters return the value that was replaced. gxInit
// gives the cache its start-up values after GXInit, and the tests rely on those for their first
// expected results. The log is cleared afterwards, so its line counts show which requests got
// through.
class gxStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Recorder;
        ASSERT_TRUE(gxHostStartup(desc));
        GXInit(nullptr, 0);
        gxInit();
        gxHostClearLog();
    }
    static std::vector<std::string> Log() { return gxHostGetLog(); }
};

} // namespace

TEST_F(gxStateTest, RepeatedRequestsReachGXOnceAndReturnThePrevious)
{
    // The first return is the start-up value; the second equals the request, so GX is not called
    // again.
    EXPECT_EQ(u32(GX_CULL_BACK), gxSetCullMode(GX_CULL_NONE));
    EXPECT_EQ(u32(GX_CULL_NONE), gxSetCullMode(GX_CULL_NONE));
    EXPECT_EQ(std::vector<std::string>{"GXSetCullMode(0)"}, Log());
    gxHostClearLog();
    EXPECT_TRUE(gxSetDither(false));
    EXPECT_FALSE(gxSetDither(false));
    EXPECT_EQ(1u, gxSetNumTevStages(3));
    EXPECT_EQ(3u, gxSetNumTevStages(3));
    const GXColor red{255, 0, 0, 255};
    // The start-up material colour has full green and red has none, so the green channel alone
    // tells old from new.
    const GXColor old = gxSetChanMatColour(1, red);
    EXPECT_EQ(255, old.g);
    EXPECT_EQ(0, gxSetChanMatColour(1, red).g);
    gxSetAlphaCompare(GX_GREATER, 64);
    gxSetAlphaCompare(GX_GREATER, 64);
    // Dither, stage count, material colour and alpha compare were each requested twice and reached
    // GX once.
    EXPECT_EQ(4u, Log().size()) << ::testing::PrintToString(Log());
    EXPECT_EQ("GXSetAlphaCompare(4, 64, 0, 4, 64)", Log().back());
}

TEST_F(gxStateTest, BlendingOffIgnoresSubtractButRecordsIt)
{
    // Type 0 is sent although subtract is requested, since the disabled state takes precedence.
    gxSetBlendMode(false, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, true);
    ASSERT_EQ(1u, Log().size());
    EXPECT_EQ("GXSetBlendMode(0, 4, 5, 0)", Log()[0]);
    gxSetBlendMode(false, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, true);
    EXPECT_EQ(1u, Log().size()) << "all four values were recorded";
    // With the same factors and the same subtract flag, enabling now selects type 3; dropping
    // subtract below selects type 1.
    gxSetBlendMode(true, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, true);
    EXPECT_EQ("GXSetBlendMode(3, 4, 5, 0)", Log().back());
    gxSetBlendMode(true, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, false);
    EXPECT_EQ("GXSetBlendMode(1, 4, 5, 0)", Log().back());
}

TEST_F(gxStateTest, RestoringTheZModeAlwaysProgramsGX)
{
    // Saves the start-up mode, which the log later shows as (1, 3, 1).
    gxSaveZMode();
    gxSetZMode(false, GX_ALWAYS, false);
    gxSetZMode(true, GX_LESS, false);
    gxHostClearLog();
    gxRestoreZMode();
    // A second restore sends the same line again: the saved mode is not used up, and the cache's
    // comparison does not apply.
    gxRestoreZMode();
    EXPECT_EQ((std::vector<std::string>{"GXSetZMode(1, 3, 1)", "GXSetZMode(1, 3, 1)"}), Log());
    // Equal to the restored mode, so no third line may appear.
    gxSetZMode(true, GX_LEQUAL, true);
    EXPECT_EQ(2u, Log().size()) << "the cache holds the restored mode";
}

TEST_F(gxStateTest, OneAlphaInputIsSwappedAndPutBack)
{
    gxSetTevAlphaIn(2, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    // GX takes all four inputs in one call, so replacing input 2 resends the recorded other three:
    // 7, 4, 5, 7 becomes 7, 4, 3, 7. The returned old input is what a caller needs to put it back.
    EXPECT_EQ(u32(GX_CA_RASA), gxSetTevAlphaIn(2, 2, GX_CA_A2));
    EXPECT_EQ("GXSetTevAlphaIn(2, 7, 4, 3, 7)", Log().back());
    EXPECT_EQ(u32(GX_CA_A2), gxSetTevAlphaIn(2, 2, GX_CA_RASA));
    EXPECT_EQ("GXSetTevAlphaIn(2, 7, 4, 5, 7)", Log().back());
    // Stages never set report the start-up input.
    EXPECT_EQ(u32(GX_CA_A0), gxSetTevAlphaIn(5, 0, GX_CA_ZERO));
}
