// The ball drawable.
#include "global/src/render/DrawableBall.h"

#include "engine/global/src/replay/Replayable.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/render/RenderSnapshot.h"

// Records the match ball's state for a step, blends two records into an in-between one and draws
// the result with the ball's world object. Grab or EvaluateFrom fills a record, Blend mixes two
// and keeps the orientation it replaces, and RenderOnto uses the old and new orientations as the
// ends of the spin trail. RenderOnto borrows the object's callback, flags and transform, and sets
// g_fBallBlur before each trail draw because BallBlurCB takes its opacity from that global.
s32 g_nMotionBlurDivs = 5;
f32 g_fMotionBlurAlpha0 = 0.1f;
f32 g_fMotionBlurAlphaScale = 0.22f;
f32 g_fBallBlur = 0.0f;

namespace {

// Players are stored as table indices, so a record holds no player pointers; -1 stands for none,
// and IndexToPlayer turns it back into null.
s8 IndexOf(const cPlayer* p)
{
    return p != nullptr ? static_cast<s8>(p->GetCharacterIndex()) : static_cast<s8>(-1);
}

// A blur copy: grey at the copy's opacity, blended, without depth writes.
glModel* BallBlurCB(DrawableObject&, glModel* model, eGLView&, u32&)
{
    if (g_fBallBlur == 0.0f)
        return nullptr;
    GLUserBlock* colour = glUserAlloc(GLUD_ConstantColour, sizeof(zkColour), false);
    if (colour == nullptr)
        return nullptr;
    // With the default tuning the first copy has 0.1 + 0.22 = 0.32, giving 81.6 before conversion.
    // The opacity must stay within 0 to 1 to fit the byte.
    const zkColour c = {{200, 200, 200, static_cast<u8>(zkFloatToInt<s32>(255.0f * g_fBallBlur))}};
    *static_cast<zkColour*>(glUserGetData(colour)) = c;
    if (g_fBallBlur != 1.0f) {
        for (u32 i = 0; i < model->numPackets; ++i) {
            glModelPacket& p = model->packets[i];
            glSetRasterState(p.state.raster, GLS_AlphaBlend, GLB_Standard);
            glSetRasterState(p.state.raster, GLS_DepthWrite, 0);
            glUserAttach(colour, &p, false);
        }
    }
    return model;
}

// The lighting pass: white, luminance-blended, two layers above the ball.
glModel* BallLightingCB(DrawableObject&, glModel* model, eGLView&, u32& slot)
{
    static const u32 white = glGetTexture("global/white");
    for (u32 i = 0; i < model->numPackets; ++i) {
        glModelPacket& p = model->packets[i];
        p.state.texture[GLTT_Diffuse] = white;
        glSetRasterState(p.state.raster, GLS_AlphaBlend, GLB_Luminance);
    }
    slot += 2;
    return model;
}

} // namespace

void DrawableBall::Grab()
{
    if (g_pBall == nullptr)
        return;
    mOrientation = g_pBall->m_qOrientation;
    mPosition = g_pBall->m_v3Position;
    mVelocity = g_pBall->m_v3Velocity;
    mOwnerIndex = IndexOf(g_pBall->m_pOwner);
    mPrevOwnerIndex = IndexOf(g_pBall->m_pPrevOwner);
    mPassTargetIndex = IndexOf(g_pBall->m_pPassTarget);
    mLastTouchIndex = IndexOf(g_pBall->m_pLastTouch);
    mVisible = true;
}

void DrawableBall::Blend(const f32 (&blend)[3], const DrawableBall& a, const DrawableBall& b)
{
    const f32 t = blend[0];
    // Has to come before the new orientation is computed: the old result is where the spin trail
    // starts.
    mPrevOrientation = mOrientation;
    zkQuatNLerp(mOrientation, a.mOrientation, b.mOrientation, t);
    for (int k = 0; k < 3; ++k) {
        mPosition.e[k] = (1.0f - t) * a.mPosition.e[k] + t * b.mPosition.e[k];
        mVelocity.e[k] = (1.0f - t) * a.mVelocity.e[k] + t * b.mVelocity.e[k];
    }
    mVisible = a.mVisible && b.mVisible;
    mOwnerIndex = b.mOwnerIndex;
    mPrevOwnerIndex = b.mPrevOwnerIndex;
    mPassTargetIndex = b.mPassTargetIndex;
}

void DrawableBall::EvaluateFrom(const DrawableCharacter& character)
{
    mPosition = character.GetBallPosition();
    mOrientation = character.GetBallOrientation();
}

const DrawableCharacter* DrawableBall::IndexToPlayer(int index) const
{
    if (mRenderSnapshot == nullptr || index < 0 || index >= RenderSnapshot::kNumCharacters)
        return nullptr;
    return &mRenderSnapshot->mCharacters[index];
}

void DrawableBall::Render() const
{
    if (g_pBall == nullptr || g_pBall->m_pDrawableBall == nullptr)
        return;
    // World matrices here keep their translation in the fourth row, so the view's z axis in world
    // space is the third column of the view matrix.
    zkMatrix4 view;
    glViewGetViewMatrix(GLV_Unshadowed, view);
    RenderOnto(*g_pBall->m_pDrawableBall, zkVector3{{{view.m13, view.m23, view.m33}}});
}

void DrawableBall::RenderOnto(DrawableObject& object, const zkVector3& viewAxis) const
{
    if (!mVisible) {
        object.m_uObjectFlags &= ~eOF_VISIBLE;
        return;
    }
    object.m_uObjectFlags |= eOF_VISIBLE;
    const u32 flags = object.m_uObjectCreationFlags;
    const DrawableObject::DrawCallback callback = object.m_CB;
    const bool shadowDisabled = DrawableModel::sbBallShadowDisabled;

    // Normal pass.
    object.m_orientation = mOrientation;
    object.m_translation = mPosition;
    object.m_worldMatrixUpToDate = false;
    object.m_uObjectCreationFlags = flags & ~eOC_NO_LIGHT;
    object.Draw();

    // Spin blur, pulled slightly towards the viewer.
    const f32 k = 1.0f / 128.0f;
    DrawableModel::sbBallShadowDisabled = true;
    object.m_CB = BallBlurCB;
    object.m_uObjectCreationFlags = flags | eOC_NO_LIGHT;
    for (s32 i = 0; i < g_nMotionBlurDivs; ++i) {
        // Runs from 0 to just short of 1: with five copies 0, 0.2, 0.4, 0.6 and 0.8, so the
        // opacity falls from 0.32 to 0.144. The current orientation itself is left to the other
        // passes.
        const f32 step = static_cast<f32>(i) / static_cast<f32>(g_nMotionBlurDivs);
        g_fBallBlur = g_fMotionBlurAlpha0 + g_fMotionBlurAlphaScale * (1.0f - step);
        zkQuatNLerp(object.m_orientation, mPrevOrientation, mOrientation, step);
        object.m_worldMatrixUpToDate = false;
        // Builds the matrix from the new orientation first, so that the shift lands on a fresh
        // matrix; a rebuild after the shift would lose it.
        object.GetWorldMatrix();
        object.m_matWorld.m41 += k * viewAxis.x;
        object.m_matWorld.m42 += k * viewAxis.y;
        object.m_matWorld.m43 += k * viewAxis.z;
        object.Draw();
    }
    object.m_orientation = mOrientation;
    // Drops the last copy's shifted matrix, so the lighting pass lies exactly on the ball.
    object.m_worldMatrixUpToDate = false;

    // Lighting pass.
    object.m_CB = BallLightingCB;
    object.m_uObjectCreationFlags = flags & ~eOC_NO_LIGHT;
    object.Draw();

    // The object and the static switch outlive this call, so the values saved at the top go back.
    DrawableModel::sbBallShadowDisabled = shadowDisabled;
    object.m_CB = callback;
    object.m_uObjectCreationFlags = flags;
}

// Saving and loading run the same statements, which keeps the field order equal in both
// directions. mPrevOrientation is not recorded.
template <typename Frame>
void DrawableBall::Replay(Frame& f)
{
    for (f32& e : mPosition.e)
        Replayable<1, FloatCompressor<-127, 127, 7>>(f, e);
    for (f32& e : mOrientation.e)
        Replayable<1, FloatCompressor<-1, 1, 13>>(f, e);
    for (f32& e : mVelocity.e)
        Replayable<1, FloatCompressor<-127, 127, 5>>(f, e);
    Replayable<1>(f, mVisible);
    Replayable<1>(f, mOwnerIndex);
    Replayable<1>(f, mPrevOwnerIndex);
    Replayable<1>(f, mPassTargetIndex);
    Replayable<1>(f, mLastTouchIndex);
}

template void DrawableBall::Replay(SaveFrame&);
template void DrawableBall::Replay(LoadFrame&);
