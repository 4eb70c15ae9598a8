// The ball drawable: the owners after a blend, and the three passes of a frame onto the ball's world object:
// hidden when invisible, the blur copies' opacities and offsets, the lighting pass two layers up, and the
// object's own settings given back.
#include "global/src/render/DrawableBall.h"

#include "engine/global/src/gl/glMatrix.h"
#include "global/src/render/DrawableObject.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Hands the copy back untouched, so the packets reach the view as the drawable built them. The
// frame test also compares the object's callback with this function's address to see that it was
// given back.
glModel* KeepCallback(DrawableObject&, glModel* copy, eGLView&, u32&)
{
    return copy;
}

class DrawableBallTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        mPacket.state.texturestate = GL_DEFAULT_TEXTURE_STATE;
        mModel.numPackets = 1;
        mModel.packets = &mPacket;
        mObject.m_pModel = &mModel;
        mObject.m_uObjectCreationFlags = eOC_UNSHADOWED | eOC_NO_LIGHT;
        mObject.m_uRenderLayer = 2;
        mObject.m_CB = KeepCallback;
    }
    // The model is a member of the fixture, so the object drops its pointer before either is
    // destroyed.
    void TearDown() override
    {
        mObject.m_pModel = nullptr;
        GraphicsFixture::TearDown();
    }
    // The drawn packets' translations and constant-colour alphas (-1 without a colour block).
    struct Drawn {
        zkVector3 at;
        int alpha;
    };
    static std::vector<Drawn> DrawnCopies()
    {
        std::vector<Drawn> out;
        for (const glModelPacket* p : ViewPackets(GLV_Unshadowed)) {
            zkMatrix4 m;
            EXPECT_TRUE(glGetMatrix(p->state.matrix, m));
            // A missing colour block is a valid result here, not a failure. It is reported as -1,
            // and the frame test tells the blur copies from the other packets by that sign.
            const GLUserBlock* colour = glUserGet(GLUD_ConstantColour, p);
            const int alpha =
                colour != nullptr ? static_cast<const zkColour*>(glUserGetData(const_cast<GLUserBlock*>(colour)))->c[3]
                                  : -1;
            out.push_back({m.GetTranslation(), alpha});
        }
        return out;
    }

    glModelPacket mPacket;
    glModel mModel;
    DrawableModel mObject;
};

} // namespace

TEST(DrawableBall, BlendTakesTheOwnersFromTheLaterStepAndKeepsTheLastToucher)
{
    DrawableBall a, b, out;
    a.mOwnerIndex = -1;
    b.mOwnerIndex = 3;
    b.mPassTargetIndex = 5;
    b.mLastTouchIndex = 7;
    // Differs from the later step's 7, so finding 2 afterwards shows that Blend left the target's
    // own value alone.
    out.mLastTouchIndex = 2;
    a.mPosition = {0.0f, 0.0f, 0.0f};
    b.mPosition = {4.0f, 0.0f, 2.0f};
    zkMakeQuat(b.mOrientation, zkVector3{{{0.0f, 0.0f, 1.0f}}}, 1.0f);
    // Saved before the blend because Blend replaces mOrientation; this old value has to turn up in
    // mPrevOrientation.
    const zkQuaternion before = out.mOrientation;
    // The first weight moves the position: x goes from 0 to 4 and z from 0 to 2, so a half gives 2
    // and 1.
    const f32 blend[3] = {0.5f, 0.0f, 0.0f};
    out.Blend(blend, a, b);
    EXPECT_EQ(3, out.mOwnerIndex);
    EXPECT_EQ(5, out.mPassTargetIndex);
    EXPECT_EQ(2, out.mLastTouchIndex);
    EXPECT_FLOAT_EQ(2.0f, out.mPosition.x);
    EXPECT_FLOAT_EQ(1.0f, out.mPosition.z);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(before.e[k], out.mPrevOrientation.e[k]) << "the blur starts where the last blend ended";
    // Hiding just the later step is enough to hide the result.
    b.mVisible = false;
    out.Blend(blend, a, b);
    EXPECT_FALSE(out.mVisible);
}

TEST_F(DrawableBallTest, AnInvisibleBallClearsItsFlagAndDrawsNothing)
{
    DrawableBall ball;
    ball.mVisible = false;
    ball.RenderOnto(mObject, zkVector3{{{0.0f, 0.0f, 1.0f}}});
    EXPECT_EQ(0u, mObject.m_uObjectFlags & eOF_VISIBLE);
    EXPECT_TRUE(ViewPackets(GLV_Unshadowed).empty());
}

TEST_F(DrawableBallTest, ThreePassesWithBlurCopiesOnTheBallOffsetAlongTheViewAxis)
{
    DrawableBall ball;
    ball.mPosition = {1.0f, 2.0f, 0.5f};
    ball.mPrevOrientation = ball.mOrientation; // equal: the copies do not turn
    // Cleared beforehand so that finding the flag set afterwards proves that RenderOnto raised it.
    mObject.m_uObjectFlags &= ~eOF_VISIBLE;
    const u32 flags = mObject.m_uObjectCreationFlags;
    // The axis has unit length (0.36 + 0.64 = 1), so each blur copy lies 1/128 from the ball: y
    // becomes 2.0046875 and z 0.50625.
    const zkVector3 axis = {{{0.0f, 0.6f, 0.8f}}};
    ball.RenderOnto(mObject, axis);
    EXPECT_NE(0u, mObject.m_uObjectFlags & eOF_VISIBLE);

    const std::vector<Drawn> drawn = DrawnCopies();
    ASSERT_EQ(7u, drawn.size()); // the ball, five copies, the lighting pass
    std::vector<int> alphas;
    for (const Drawn& d : drawn) {
        // The ball and the lighting pass carry no colour block and must sit exactly on the ball's
        // position, without the blur offset.
        if (d.alpha < 0) {
            EXPECT_EQ(1.0f, d.at.x);
            EXPECT_EQ(2.0f, d.at.y);
            EXPECT_EQ(0.5f, d.at.z);
            continue;
        }
        alphas.push_back(d.alpha);
        EXPECT_FLOAT_EQ(1.0f, d.at.x);
        EXPECT_FLOAT_EQ(2.0f + 0.6f / 128.0f, d.at.y);
        EXPECT_FLOAT_EQ(0.5f + 0.8f / 128.0f, d.at.z);
    }
    // Sorted from strong to faint so that the check does not depend on the order in which the view
    // hands out its packets.
    std::sort(alphas.begin(), alphas.end(), std::greater<int>());
    EXPECT_EQ((std::vector<int>{81, 70, 59, 47, 36}), alphas);

    // The object's own settings come back.
    EXPECT_EQ(flags, mObject.m_uObjectCreationFlags);
    EXPECT_EQ(KeepCallback, mObject.m_CB);
    EXPECT_EQ(2u, mObject.m_uRenderLayer);
    // This flag is static, so a value left true would carry over to other models and later tests.
    EXPECT_FALSE(DrawableModel::sbBallShadowDisabled);
    // Unlike the settings above, the world matrix stays at the ball's own place: unturned, with
    // height 0.5 rather than a blur copy's 0.50625.
    EXPECT_EQ(1.0f, mObject.GetWorldMatrix().m11);
    EXPECT_EQ(0.5f, mObject.GetWorldMatrix().m43);
}
