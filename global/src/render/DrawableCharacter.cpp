// The character drawable.
#include "global/src/render/DrawableCharacter.h"

#include "engine/global/src/replay/Replayable.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/gl/glModify.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/render/CharacterShadows.h"
#include "global/src/render/EffectsTexturing.h"
#include "global/src/world/StadiumCharacters.h"
#include "global/src/world/WorldManager.h"
#include "platform/gx/gxHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps what is needed to draw one character at one step, and turns it into a lit skinned model
// and a shadow. Grab copies a live character or NPC, and Blend mixes two records; EvaluateFrom and
// a replay load instead rebuild the pose from an animation tree. The node matrices are then
// rebuilt by BuildNodeMatrices, which adds the head turn. Render poses the character's mesh and
// passes it to SendToGl, which lights a copy of the model and calls DrawShadow. The pose
// accumulator belongs to the record and must exist before a tree can be evaluated into it, whereas
// the character, NPC and pose tree pointers are borrowed.
const cCharacter* DrawableCharacter::spRenderOnlyThisCharacter = nullptr;
bool DrawableCharacter::sShadowRenderingDisabled = false;
bool DrawableCharacter::sSTSLighting = false;
bool g_bCharacterTextureLighting = true;
f32 g_fRadiusScale = 1.175f;

namespace {

// Radius scale, height scale and scalar of each character class; the goalkeeper classes (13 and up) share the
// last row.
const CharacterShadowScale kShadowScale[] = {
    {1.5f, 1.0f, 1.0f},    {1.75f, 1.25f, 1.25f}, {2.8f, 1.25f, 2.0f},   {1.5f, 1.0f, 1.0f},  {1.5f, 1.0f, 1.0f},
    {1.5f, 1.0f, 1.0f},    {1.5f, 1.0f, 1.0f},    {1.75f, 1.25f, 1.25f}, {1.5f, 1.0f, 1.0f},  {2.0f, 1.25f, 1.5f},
    {1.5f, 1.0f, 1.0f},    {1.5f, 1.0f, 1.0f},    {1.75f, 1.25f, 1.25f}, {1.75f, 1.25f, 1.25f}};
constexpr s32 kNumShadowRows = static_cast<s32>(sizeof(kShadowScale) / sizeof(kShadowScale[0]));
constexpr s32 kBrummClass = 2;
constexpr u32 kNoTexture = 0xFFFFFFFFu;

// Written with two weights so that t = 0 gives a and t = 1 gives b without rounding error.
zkVector3 Lerp(const zkVector3& a, const zkVector3& b, f32 t)
{
    return zkVector3{{{(1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y, (1.0f - t) * a.z + t * b.z}}};
}

// The joint's position in the character's built pose, the character's own position when it has no such joint.
zkVector3 JointPosition(const cCharacter& c, int node)
{
    const cPoseAccumulator* pose = c.m_pPoseAccumulator;
    return pose != nullptr && node >= 0 && node < pose->GetNumNodes() ? pose->GetNodeMatrix(node)->GetTranslation()
                                                                      : c.m_v3Position;
}

// Goes through s32 because a negative float cannot be converted straight to an unsigned type.
// Negative angles wrap instead: -1 becomes 65535.
u16 AngleOf(f32 units)
{
    return static_cast<u16>(zkFloatToInt<s32>(units));
}

// The parameter is the drawable that BuildNodeMatrices registers, so the head follows the record's
// blended spin and tilt, not the live head tracker.
void CharacterHeadTrackCallback(uintptr_t param, uintptr_t, cPoseAccumulator* acc, s32 node, s32)
{
    const DrawableCharacter* d = reinterpret_cast<const DrawableCharacter*>(param);
    CalcHeadTrackMatrix(d->mHeadSpin, d->mHeadTilt, acc, node);
}

void VorgathHeadTrackCallback(uintptr_t param, uintptr_t, cPoseAccumulator* acc, s32 node, s32)
{
    const DrawableCharacter* d = reinterpret_cast<const DrawableCharacter*>(param);
    // Taken before CalcHeadTrackMatrix is called, so the live NPC receives the head matrix as it
    // was before this build's tracking turn.
    d->mVorgath->mLastHeadMatrix = *acc->GetNodeMatrix(node);
    CalcHeadTrackMatrix(d->mHeadSpin, d->mHeadTilt, acc, node);
}

// The cut-scene light's direction before the camera's turn: +x turned 0.55 rad about y, then -0.7 rad about z.
const zkVector3& CutsceneLightDirection()
{
    static const zkVector3 direction = [] {
        zkMatrix4 y, z, m;
        zkMakeRotationMatrixY(y, 0.55f);
        zkMakeRotationMatrixZ(z, -0.7f);
        zkMultMatrices(m, y, z);
        zkVector3 v{{{1.0f, 0.0f, 0.0f}}};
        zkMultDirVectorMatrix(v, v, m);
        return v;
    }();
    return direction;
}

bool InCutscene()
{
    return zkTaskManager::m_pInstance != nullptr && zkTaskManager::m_pInstance->m_CurrState == GAMESTATE_CUTSCENE;
}

// The 16-bit yaw of the active camera's view, 0 without a camera.
u16 CameraYaw()
{
    const cBaseCamera* camera = cCameraManager::GetActiveCamera();
    if (camera == nullptr)
        return 0;
    // Only the ground-plane offset counts, so the camera's pitch has no effect. A camera at the
    // origin looking at (0, 5) gives atan2(5, 0), a quarter turn.
    const zkVector3 from = camera->GetCameraPosition();
    const zkVector3 to = camera->GetTargetPosition();
    return zkRadiansToAngle(std::atan2(to.y - from.y, to.x - from.x));
}

} // namespace

// Turns the shorter way by reading the wrapped difference as signed. From 65000 to 500 the
// difference is 1036, so t = 0.5 gives 65518 and t = 1 gives 66036, which wraps to 500. For
// exactly half a turn the difference is -32768, so the angle decreases.
u16 BlendAngle(u16 a, u16 b, f32 t)
{
    const s16 d = static_cast<s16>(static_cast<u16>(b - a));
    return static_cast<u16>(zkFloatToInt<s32>(static_cast<f32>(a) + t * static_cast<f32>(d)));
}

DrawableCharacter::~DrawableCharacter()
{
    Free();
}

// Clearing the pointer makes a second call harmless and lets CopyPose allocate again later.
void DrawableCharacter::Free()
{
    delete mPoseAccumulator;
    mPoseAccumulator = nullptr;
}

// Copies the contents, so the record's pose does not change when the source is animated further.
// Existing storage is assigned to instead of being replaced.
void DrawableCharacter::CopyPose(const cPoseAccumulator& source)
{
    if (mPoseAccumulator == nullptr)
        mPoseAccumulator = new cPoseAccumulator(source);
    else
        *mPoseAccumulator = source;
}

void DrawableCharacter::Grab(const cCharacter& c)
{
    mCharacter = &c;
    // Records are refilled, so the other owner has to be cleared: BuildNodeMatrices picks the head
    // joint and callback by which of the two is set.
    mVorgath = nullptr;
    mPosition = c.m_v3Position;
    mBip01Position = JointPosition(c, c.m_nBip01JointIndex);
    mHeadPosition = JointPosition(c, c.m_nHeadJointIndex);
    mHeight = mBip01Position.z;
    mVelocity = c.m_v3Velocity;
    mFacingDirection = c.m_aActualFacingDirection;
    mHeadSpin = c.m_pHeadTrack != nullptr ? AngleOf(c.m_pHeadTrack->m_fHeadSpin) : 0;
    mHeadTilt = c.m_pHeadTrack != nullptr ? AngleOf(c.m_pHeadTrack->m_fHeadTilt) : 0;
    mPoseTree = c.m_pPoseTree;
    mVisible = true;
    // The clamp keeps the result within a byte; a dirt of 0.5 gives 127.5 before conversion.
    mDirt = static_cast<u8>(zkFloatToInt<s32>(255.0f * std::clamp(c.m_Dirt, 0.0f, 1.0f)));
    if (c.m_pPoseAccumulator != nullptr)
        CopyPose(*c.m_pPoseAccumulator);
    mEffectsTexturing = c.m_pEffectsTexturing != nullptr ? c.m_pEffectsTexturing : fxGetTexturing(eFXTex_Nothing);
}

void DrawableCharacter::Grab(SkinAnimatedMovableNPC* h)
{
    mCharacter = nullptr;
    mVorgath = nullptr;
    mVelocity = {};
    mDirt = 0;
    mEffectsTexturing = nullptr;
    // Without an NPC the position and pose keep their old values. That does no harm to drawing,
    // since both Render methods return at once for an invisible record.
    if (h == nullptr) {
        mVisible = false;
        mPoseTree = nullptr;
        return;
    }
    // The type test must come before the cast. For other NPC types mVorgath stays null, and their
    // heads are built without a tracking callback.
    if (h->GetSkinAnimatedNPC_Type() == SkinAnimatedNPC_VORGATH)
        mVorgath = static_cast<Vorgath*>(h);
    mPosition = h->mv3Position;
    mFacingDirection = h->maFacingDirection;
    mHeadSpin = AngleOf(h->GetHeadSpin());
    mHeadTilt = AngleOf(h->GetHeadTilt());
    mPoseTree = h->mpPoseTree;
    mVisible = h->mbIsVisible;
    if (h->mpPoseAccumulator != nullptr) {
        mHeight = h->mpPoseAccumulator->GetNodeMatrix(0)->GetTranslation().z;
        CopyPose(*h->mpPoseAccumulator);
    }
}

// blend[0] is the share of b. Values that cannot be mixed, such as the owner, dirt and effect,
// come from a, while positions and angles are interpolated.
void DrawableCharacter::Blend(const f32 (&blend)[3], const DrawableCharacter& a, const DrawableCharacter& b)
{
    const f32 t = blend[0];
    mVisible = a.mVisible && b.mVisible;
    mPosition = Lerp(a.mPosition, b.mPosition, t);
    mBip01Position = Lerp(a.mBip01Position, b.mBip01Position, t);
    mHeadPosition = Lerp(a.mHeadPosition, b.mHeadPosition, t);
    mCharacter = a.mCharacter;
    mVorgath = a.mVorgath;
    mDirt = a.mDirt;
    mEffectsTexturing = a.mEffectsTexturing;
    // A mixed pose is not described by either source's tree, so none is kept.
    mPoseTree = nullptr;
    mFacingDirection = BlendAngle(a.mFacingDirection, b.mFacingDirection, t);
    mHeadSpin = BlendAngle(a.mHeadSpin, b.mHeadSpin, t);
    mHeadTilt = BlendAngle(a.mHeadTilt, b.mHeadTilt, t);

    const cPoseAccumulator* pa = a.mPoseAccumulator;
    const cPoseAccumulator* pb = b.mPoseAccumulator;
    // Nodes are paired by index, which makes sense only within one skeleton. On a mismatch the
    // position and angles are already blended, but the previous pose stays.
    if (pa == nullptr || pb == nullptr || pa->GetSkeleton() != pb->GetSkeleton())
        return;
    // The first blend (or a new skeleton) takes a's storage; no allocation afterwards.
    if (mPoseAccumulator == nullptr || mPoseAccumulator->GetSkeleton() != pa->GetSkeleton())
        CopyPose(*pa);
    // A character's or the biter's blended pose feeds only its skinned model, its shadow and the particles that
    // follow its joints: when every draw is thrown away it is left as it stands. (The villain's is still built:
    // its head matrix goes back to its head tracking.)
    if (mVorgath == nullptr && gxHostDiscardsDraws())
        return;
    cPoseAccumulator& out = *mPoseAccumulator;
    // The loop below adds weighted contributions, so whatever the accumulator held, including a
    // pose just copied from a, has to be cleared first.
    out.InitAccumulators();
    const f32 s = 1.0f - t;
    for (s32 n = 0; n < pa->GetNumNodes(); ++n) {
        const cRotAccum& ra = pa->GetRotAccum(n);
        const cRotAccum& rb = pb->GetRotAccum(n);
        // Both sides' own channel weights are scaled by their shares. At t = 0.25 a channel of
        // weight 1 in a and 0.5 in b goes in with 0.75 and 0.125.
        out.BlendRotAroundZ(n, ra.uZAngle, ra.fZWeight * s);
        out.BlendRotAroundZ(n, rb.uZAngle, rb.fZWeight * t);
        out.BlendRot(n, &ra.q, ra.fQuatWeight * s, false);
        out.BlendRot(n, &rb.q, rb.fQuatWeight * t, false);
        // An empty channel stays empty: blending in its unset value would pull the bone to the origin.
        const cVecAccum& ta = pa->GetTransAccum(n);
        const cVecAccum& tb = pb->GetTransAccum(n);
        if (!ta.bEmpty)
            out.BlendTrans(n, &ta.v, s, false);
        if (!tb.bEmpty)
            out.BlendTrans(n, &tb.v, t, false);
        const cVecAccum& sa = pa->GetScaleAccum(n);
        const cVecAccum& sb = pb->GetScaleAccum(n);
        if (!sa.bEmpty)
            out.BlendScale(n, &sa.v, s, false);
        if (!sb.bEmpty)
            out.BlendScale(n, &sb.v, t, false);
    }
    // Morph weights have no empty state, so a plain weighted sum will do: 0.2 and 0.6 at t = 0.25
    // give 0.15 + 0.15 = 0.3.
    for (s32 m = 0; m < cPoseAccumulator::kNumMorphWeights; ++m)
        out.AddMorphWeight(m, pa->GetMorphWeight(m) * s + pb->GetMorphWeight(m) * t);
    BuildNodeMatrices();
}

// Builds the node matrices in world space from the accumulated channels, with the record's facing
// and position as the root. Those fields and the head angles must therefore be set before the
// call.
void DrawableCharacter::BuildNodeMatrices()
{
    if (mPoseAccumulator == nullptr)
        return;
    zkMatrix4 world;
    zkMakeRotationMatrixZ(world, zkAngleToRadians(mFacingDirection));
    world.SetTranslation(mPosition);
    s32 head = -1;
    BuildNodeMatrixFn callback = nullptr;
    if (mCharacter != nullptr) {
        head = mCharacter->m_nHeadJointIndex;
        callback = CharacterHeadTrackCallback;
    } else if (mVorgath != nullptr) {
        head = mVorgath->mnHeadJointIndex;
        callback = VorgathHeadTrackCallback;
    }
    const bool track = callback != nullptr && head >= 0 && head < mPoseAccumulator->GetNumNodes();
    if (track)
        mPoseAccumulator->SetBuildNodeMatrixCallback(head, callback, reinterpret_cast<uintptr_t>(this), 0);
    mPoseAccumulator->BuildNodeMatrices(world);
    // The callback holds a pointer to this record. It is taken off again so that a later build, or
    // a copy of the accumulator, cannot call into a record that may be gone.
    if (track)
        mPoseAccumulator->SetBuildNodeMatrixCallback(head, nullptr, 0, 0);
}

// Poses the record directly from a tree at a given place, with velocity and head turn set to zero.
// The owner, visibility and dirt are left alone.
void DrawableCharacter::EvaluateFrom(const cPoseNode& tree, const zkVector3& position, u16 facing)
{
    mPosition = position;
    mVelocity = {};
    mFacingDirection = facing;
    mHeadSpin = mHeadTilt = 0;
    mHeight = 0.0f;
    mEffectsTexturing = fxGetTexturing(eFXTex_Nothing);
    // The accumulator is not created here, since the tree alone supplies no skeleton; an earlier
    // Grab or Blend has to have made it.
    if (mPoseAccumulator == nullptr)
        return;
    mPoseAccumulator->InitAccumulators();
    tree.Evaluate(1.0f, mPoseAccumulator);
    BuildNodeMatrices();
    // The joints can be read only after BuildNodeMatrices, which brings their matrices to the new
    // position. A missing joint falls back to the given position.
    if (mCharacter != nullptr) {
        const s32 n = mPoseAccumulator->GetNumNodes();
        const s32 hip = mCharacter->m_nBip01JointIndex;
        const s32 head = mCharacter->m_nHeadJointIndex;
        mBip01Position = hip >= 0 && hip < n ? mPoseAccumulator->GetNodeMatrix(hip)->GetTranslation() : position;
        mHeadPosition = head >= 0 && head < n ? mPoseAccumulator->GetNodeMatrix(head)->GetTranslation() : position;
    }
}

// Finds the joint that carries the ball, or null if there is none. The class test guards the cast
// to cPlayer, so class types from PLAYER upwards must be players. The pointer leads into this
// record's accumulator and changes with the next build.
const zkMatrix4* DrawableCharacter::BallJointMatrix() const
{
    if (mCharacter == nullptr || mCharacter->m_eClassType < PLAYER || mPoseAccumulator == nullptr)
        return nullptr;
    const s32 joint = static_cast<const cPlayer*>(mCharacter)->m_nBallJointIndex;
    return joint >= 0 && joint < mPoseAccumulator->GetNumNodes() ? mPoseAccumulator->GetNodeMatrix(joint) : nullptr;
}

zkVector3 DrawableCharacter::GetBallPosition() const
{
    const zkMatrix4* m = BallJointMatrix();
    return m != nullptr ? m->GetTranslation() : mPosition;
}

// Without a ball joint the result is the identity, matching GetBallPosition, which then falls back
// to the character's own position.
zkQuaternion DrawableCharacter::GetBallOrientation() const
{
    zkQuaternion q = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    if (const zkMatrix4* m = BallJointMatrix())
        zkMatrixToQuat(q, *m);
    return q;
}

// Read through the live character, so this is its controller at the time of the call, not the one
// at the time of Grab.
const cPN_SAnimController* DrawableCharacter::GetAnimController() const
{
    return mCharacter != nullptr ? mCharacter->m_pCurrentAnimController : nullptr;
}

void DrawableCharacter::Render(cCharacter& c) const
{
    if (!mVisible)
        return;
    // The posed skinned model and its shadow only feed draws: left out when every draw is thrown away.
    if (gxHostDiscardsDraws())
        return;
    // Comes before SendToGl, which draws this same character's skin mesh. It also runs for
    // characters that spRenderOnlyThisCharacter keeps from being sent.
    c.PoseSkinMesh(mPoseAccumulator);
    if (spRenderOnlyThisCharacter == nullptr || spRenderOnlyThisCharacter == &c)
        SendToGl(c);
}

void DrawableCharacter::Render(SkinAnimatedMovableNPC& h) const
{
    if (!mVisible)
        return;
    // The record's visibility overrides the live NPC's flag, which remains true afterwards.
    h.mbIsVisible = true;
    if (mPoseAccumulator != nullptr)
        h.RenderFromReplay(*mPoseAccumulator);
}

CharacterLight DrawableCharacter::ChooseLight(World* world, bool cutscene, u16 cameraYaw)
{
    CharacterLight light;
    if (world == nullptr)
        return light;
    light.mpBlock = g_bCharacterTextureLighting ? world->m_pIntensityData : world->m_pLightData;
    light.mRamp = world->m_PlayerLightRamp;
    // This setting wins over the cut-scene light, but counts only while texture lighting is on. A
    // cut-scene otherwise changes just the block and keeps the player ramp.
    if (g_bCharacterTextureLighting && sSTSLighting) {
        light.mpBlock = world->m_pSTSIntensity;
        light.mRamp = world->m_STSLightRamp;
    } else if (cutscene) {
        light.mpBlock = world->m_pPlayerNISLightData;
        if (light.mpBlock != nullptr) {
            u32 count = 0;
            // The block starts with a 32-bit count, followed by the light records. They are copied
            // out and back with memcpy, so no alignment is assumed; with a count of 0 there is no
            // record to write.
            u8* data = static_cast<u8*>(glUserGetData(light.mpBlock));
            std::memcpy(&count, data, sizeof(count));
            if (count > 0) {
                zkMatrix4 turn;
                zkMakeRotationMatrixZ(turn, zkAngleToRadians(cameraYaw));
                zkVector3 d;
                // Turning the fixed direction by the camera's yaw keeps the light at the same side
                // of the picture. As it starts from the constant each time, repeated calls on the
                // shared block do not add up.
                zkMultDirVectorMatrix(d, CutsceneLightDirection(), turn);
                GLLightUserData record;
                std::memcpy(&record, data + sizeof(u32), sizeof(record));
                record.worldPosition[0] = -d.x;
                record.worldPosition[1] = -d.y;
                record.worldPosition[2] = -d.z;
                std::memcpy(data + sizeof(u32), &record, sizeof(record));
            }
        }
    }
    return light;
}

// The radius is that of the culling sphere around the hip joint. Too small a value would make a
// character vanish while parts of it are still on screen.
f32 DrawableCharacter::FrustumRadius(s32 characterClass)
{
    return characterClass == kBrummClass ? 4.0f : 2.5f;
}

// The clamp makes any class number usable: with 14 rows, 13 and above read row 13, and a negative
// class reads row 0.
const CharacterShadowScale& DrawableCharacter::ShadowScale(s32 characterClass)
{
    return kShadowScale[std::clamp(characterClass, 0, kNumShadowRows - 1)];
}

// The scale runs backwards: dirt 0 gives level 63 and dirt 255 gives 0. A dirt of 127 gives about
// 31.6 before conversion.
u32 DrawableCharacter::DirtLevel(u8 dirt)
{
    return static_cast<u32>(zkFloatToInt<s32>(63.0f * (1.0f - static_cast<f32>(dirt) / 255.0f)));
}

void DrawableCharacter::SendToGl(cCharacter& c) const
{
    GLSkinMesh* mesh = c.GetSkinMesh();
    if (mesh == nullptr || mesh->pModel == nullptr)
        return;
    // An effect without a texture is treated as no effect, so the code below has to test only for
    // null.
    const EffectsTexturing* fx =
        mEffectsTexturing != nullptr && mEffectsTexturing->m_uTexture != kNoTexture ? mEffectsTexturing : nullptr;
    World* world = WorldManager::s_World;
    const bool cutscene = InCutscene();
    const CharacterLight light = ChooseLight(world, cutscene, cutscene ? CameraYaw() : 0);

    static const u32 characterProgram = glGetProgram("3d pointlit");
    static const u32 dirtProgram = glGetProgram("3d pointlit dirt");
    // A detail effect takes over the detail texture slot, so the program without dirt is chosen
    // for it.
    mesh->PrepareToRender(fx != nullptr && fx->m_bDetail ? characterProgram : dirtProgram, nullptr);
    GLUserBlock* env = fx != nullptr && fx->m_bEnviro ? glUserAlloc(GLUD_MobileDiffuse, 0, false) : nullptr;
    // The packets are changed for this draw alone. Working on a duplicate keeps the mesh's own
    // model free of this frame's lights and effects.
    glModel* model = glModelDup(mesh->pModel, true);
    if (model == nullptr)
        return;

    // Culling is skipped in cut-scenes and without a world; the model then counts as in view.
    bool inView = true;
    if (!cutscene && world != nullptr) {
        zkMatrix4 at;
        at.SetIdentity();
        at.SetTranslation(mBip01Position);
        inView = world->IsSphereInFrustum(at, FrustumRadius(c.m_eCharacterClass));
    }
    if (inView) {
        for (u32 i = 0; i < model->numPackets; ++i) {
            glModelPacket& p = model->packets[i];
            if (light.mpBlock != nullptr)
                glUserAttach(light.mpBlock, &p, false);
            if (world != nullptr && world->m_pSpecularData != nullptr && p.state.texture[GLTT_Gloss] != kNoTexture)
                glUserAttach(world->m_pSpecularData, &p, false);
            // The ramp lights by the light block; without one it would wash the model out to white.
            if (light.mpBlock != nullptr && g_bCharacterTextureLighting) {
                p.state.texture[GLTT_BumpLocal] = light.mRamp;
                p.state.texconfig |= GLTT_BumpLocal_bit;
            }
            if (fx != nullptr) {
                // A blended effect also stops writing depth, so that it does not hide what is
                // drawn behind it later.
                if (fx->m_eBlendMode != GLB_None) {
                    glSetRasterState(p.state.raster, GLS_AlphaBlend, fx->m_eBlendMode);
                    glSetRasterState(p.state.raster, GLS_DepthWrite, 0);
                }
                if (fx->m_bDetail) {
                    p.state.texture[GLTT_Detail] = fx->m_uTexture;
                    p.state.texconfig |= GLTT_Detail_bit;
                    glSetTextureState(p.state.texturestate, GLTS_DiffuseLevel, 15);
                } else {
                    p.state.texture[GLTT_Diffuse] = fx->m_uTexture;
                }
                if (env != nullptr)
                    glUserAttach(env, &p, false);
            } else if ((p.state.texconfig & GLTT_Detail_bit) != 0) {
                // Reached without an effect only, and just for packets that have a detail texture.
                glSetTextureState(p.state.texturestate, GLTS_DiffuseLevel, DirtLevel(mDirt));
            }
        }
        const bool swap = c.m_uNormalTextureID != c.m_uSwapTextureID;
        // The mapping is added before the model is attached and cleared straight after, so the
        // texture swap does not carry over to models attached later.
        if (swap)
            gl_ModifyAddMapping(GLMod_DiffuseTex, c.m_uNormalTextureID, c.m_uSwapTextureID);
        c.PerformBlinking(mesh, model);
        glViewAttachModel(GLV_Characters, model);
        if (swap)
            gl_ModifyClearLastMapping();
    }
    // Outside the view test on purpose: the shadow can be on screen when the body is not. The null
    // tests matter too, because DrawShadow uses the world and its light without checking.
    if (!sShadowRenderingDisabled && world != nullptr && world->m_pShadowLight != nullptr)
        DrawShadow(c, *model);
}

void DrawableCharacter::DrawShadow(const cCharacter& c, const glModel& model) const
{
    // A second copy is needed because the first may already be attached to the character view,
    // where a change of texture state would show on the body.
    glModel* caster = glModelDupNoStreams(&model, false, false);
    if (caster == nullptr)
        return;
    // 63 is the level DirtLevel gives for no dirt, so the character's dirt does not affect the
    // shadow image.
    for (u32 i = 0; i < caster->numPackets; ++i)
        glSetTextureState(caster->packets[i].state.texturestate, GLTS_DiffuseLevel, 63);
    const CharacterShadowScale& scale = ShadowScale(c.m_eCharacterClass);
    const zkVector3& from = WorldManager::s_World->m_pShadowLight->m_worldPosition;
    ProjectedShadowParams p{};
    p.vLight = zkVector4{{{from.x, from.y, from.z, 1.0f}}};
    p.vPosition = mBip01Position;
    // For a row of 1.5, 1, 1 the radius is 1.175 * 1.5 = 1.7625 and the card size 1.125. Class 2
    // gets 3.29, 1.40625 and a scalar of 2.
    p.fRadius = g_fRadiusScale * scale.mRadius;
    p.pModel = caster;
    p.fWidth = p.fHeight = 1.125f * scale.mHeight;
    p.fScalar = scale.mScalar;
    // Takes the frame's next partition, so it must be called once per shadow and both calls below
    // must share the number. The tile and the ground quad would otherwise belong to different
    // characters.
    p.nPartitionIndex = GetShadowPartitionIndex();
    RenderCharacterIntoTexture(p);
    RenderProjectedShadow(p);
}

namespace {

// Effect texturing in replay frames: its kind 0-4, or ~0 for none.
u32 TexturingKind(const EffectsTexturing* t)
{
    // The kind is found by comparing addresses, so an effect that is not one of the fxGetTexturing
    // entries is recorded as none.
    for (int k = 0; k < eFXTex_Num; ++k)
        if (t != nullptr && t == fxGetTexturing(static_cast<eEffectsTextureType>(k)))
            return static_cast<u32>(k);
    return ~0u;
}

const EffectsTexturing* TexturingOfKind(u32 kind)
{
    // The value ~0 fails the range test and so comes back as null.
    return kind < eFXTex_Num ? fxGetTexturing(static_cast<eEffectsTextureType>(kind)) : nullptr;
}

} // namespace

template <typename Frame>
void DrawableCharacter::Replay(Frame& f)
{
    using Position = FloatCompressor<-63, 63, 3>;
    using Velocity = FloatCompressor<-252, 252, 3>;
    Replayable<1>(f, mDirt);
    for (zkVector3* v : {&mPosition, &mBip01Position, &mHeadPosition})
        for (f32& e : v->e)
            Replayable<1, Position>(f, e);
    for (f32& e : mVelocity.e)
        Replayable<1, Velocity>(f, e);
    Replayable<1>(f, mVisible);
    Replayable<1>(f, mFacingDirection);
    Replayable<1>(f, mHeadSpin);
    Replayable<1>(f, mHeadTilt);
    // A pointer has no meaning in a stored frame, so the kind travels in its place and is turned
    // back into a pointer below.
    u32 texturing = TexturingKind(mEffectsTexturing);
    Replayable<1>(f, texturing);
    // The pose tree goes by the same interval as the fields above. In frames where that interval
    // is not due, both the pose and the effect stay as they are.
    if (!ReplayTagIn(1, f.mInterval))
        return;
    if constexpr (std::is_same_v<Frame, SaveFrame>) {
        ReplayPoseNode(f, mPoseTree);
    } else {
        mEffectsTexturing = TexturingOfKind(texturing);
        cPoseNode* tree = nullptr;
        // The position, facing and head angles were read above, which BuildNodeMatrices relies on.
        // Without an accumulator the tree is still read, but no pose is made from it.
        if (ReplayPoseNode(f, &tree) && tree != nullptr && mPoseAccumulator != nullptr) {
            mPoseAccumulator->InitAccumulators();
            tree->Evaluate(1.0f, mPoseAccumulator);
            BuildNodeMatrices();
        }
        // The loaded tree belongs to this call and is freed whether or not it was evaluated. The
        // record keeps the finished pose and no tree.
        delete tree;
        mPoseTree = nullptr;
    }
}

// The template's body is in this source file, so both frame types are instantiated here for
// callers elsewhere to link against.
template void DrawableCharacter::Replay(SaveFrame&);
template void DrawableCharacter::Replay(LoadFrame&);
