// The render snapshot.
#include "global/src/render/RenderSnapshot.h"

#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/replay/Replayable.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/SidelineExplodableManager.h"

#include <algorithm>

// Copies the live match into drawables, blends two such copies, and puts a copy back onto the live
// objects to be drawn. Grab fills a snapshot from the live globals, Blend from two other
// snapshots, and Replay writes it to or reads it from a replay frame; all three mark it valid, and
// Render does nothing before that. The net drawables exist only between Initialize and Free, so
// their users check for null. The explodable count and the replay state of the nets are static,
// shared by all snapshots.
s32 RenderSnapshot::sNumExplodableVisibilityRecords = -1;
RenderSnapshot::ReplayNets RenderSnapshot::sReplayNets;

namespace {

NPCManager* StadiumNPCs()
{
    BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    return stadium != nullptr ? stadium->mpNPCManager : nullptr;
}

// Indexes with the stack size itself, held inside the array: an empty stack gives slot 0, an
// overfull one the last slot. It returns a reference because Render writes through it.
zkVector3& CurrentUpVector()
{
    const int top = std::clamp(cCameraManager::m_UpVectorStackSize, 0, cCameraManager::kUpVectorStackDepth - 1);
    return cCameraManager::m_UpVectorStack[top];
}

// The goal light's texture animation runs only while the light is on.
void ShowGoalLight(bool on)
{
    // Looked up once, at the first call, and kept for the run.
    static const u32 handle = glGetTexture("gorrik_stadium/goallight.ifl");
    if (glInventory == nullptr)
        return;
    if (GLTextureAnim* anim = glInventory->GetTextureAnim(handle))
        anim->m_bPaused = !on;
}

} // namespace

RenderSnapshot::RenderSnapshot()
{
    // The ball points back at its own snapshot, one reason a member-wise copy of a snapshot would
    // not do.
    mBall.mRenderSnapshot = this;
    mBall.mVisible = true;
}

RenderSnapshot::~RenderSnapshot()
{
    Free();
}

// May be called again without Free: net drawables that exist are kept, and only the validity is
// dropped.
void RenderSnapshot::Initialize()
{
    if (mpNetMeshPositiveX == nullptr)
        mpNetMeshPositiveX = new DrawableNetMesh(true);
    if (mpNetMeshNegativeX == nullptr)
        mpNetMeshNegativeX = new DrawableNetMesh(false);
    for (int i = 0; i < kNumFragments; ++i)
        mExplosionFragments[i].mID = static_cast<u16>(i);
    mValid = false;
}

// The pointers are cleared after deletion because the destructor calls this too, possibly after an
// explicit call at the match's end.
void RenderSnapshot::Free()
{
    for (DrawableCharacter& c : mCharacters)
        c.Free();
    mSnapjaw.Free();
    mVorgath.Free();
    delete mpNetMeshPositiveX;
    delete mpNetMeshNegativeX;
    mpNetMeshPositiveX = nullptr;
    mpNetMeshNegativeX = nullptr;
    delete[] mpExplodableVisibilityRecords;
    mpExplodableVisibilityRecords = nullptr;
    mNumExplodableRecords = 0;
}

// An unchanged count keeps the flags as they are. Any other count discards them all and starts
// with every flag false; a count of 0 leaves the pointer null.
void RenderSnapshot::SizeExplodableRecords(int count)
{
    if (count == mNumExplodableRecords && (count == 0 || mpExplodableVisibilityRecords != nullptr))
        return;
    delete[] mpExplodableVisibilityRecords;
    mpExplodableVisibilityRecords = count > 0 ? new bool[static_cast<size_t>(count)]() : nullptr;
    mNumExplodableRecords = count;
}

void RenderSnapshot::Grab()
{
    // An empty character slot is skipped, so its drawable keeps what it held before.
    for (int i = 0; i < kNumCharacters; ++i)
        if (const cCharacter* c = g_pCharacters[i])
            mCharacters[i].Grab(*c);
    for (int i = 0; i < kNumPowerups; ++i)
        mPowerups[i].Grab(i);
    for (DrawableExplosionFragment& f : mExplosionFragments)
        f.Grab();
    // The stadium's explodables exist by the first grab of a match; another stadium may have another count.
    sNumExplodableVisibilityRecords = SidelineExplodableManager::GetNumExplodables();
    SizeExplodableRecords(sNumExplodableVisibilityRecords);
    if (mpExplodableVisibilityRecords != nullptr)
        SidelineExplodableManager::GetVisibilityOfExplodableModels(mpExplodableVisibilityRecords);
    NPCManager* npcs = StadiumNPCs();
    mSnapjaw.Grab(npcs != nullptr ? npcs->GetSnapjaw() : nullptr);
    mVorgath.Grab(npcs != nullptr ? npcs->GetVorgath() : nullptr);
    mBall.Grab();
    mGoalLight = BasicStadium::IsGoalLightEnabled();
    // With the animated cloths switched off, the net drawables and the two goalie flags keep their
    // earlier values.
    if (NetMesh::s_bAnimatedNetMeshEnabled) {
        if (mpNetMeshPositiveX != nullptr && NetMesh::spPositiveXNetMesh != nullptr)
            mpNetMeshPositiveX->Grab(*NetMesh::spPositiveXNetMesh);
        if (mpNetMeshNegativeX != nullptr && NetMesh::spNegativeXNetMesh != nullptr)
            mpNetMeshNegativeX->Grab(*NetMesh::spNegativeXNetMesh);
        mDoGoalieNetTestPosX = Goalie::mbPosGoalieNetCheck;
        mDoGoalieNetTestNegX = Goalie::mbNegGoalieNetCheck;
    }
    mCameraUp = CurrentUpVector();
    mValid = true;
}

// The weight blend[0] serves the nets and the camera vector directly; characters, power-ups,
// fragments, hazards and ball receive all three weights and choose among them. This snapshot needs
// its own net drawables, since none are made here.
void RenderSnapshot::Blend(const f32 (&blend)[3], const RenderSnapshot& a, const RenderSnapshot& b)
{
    const f32 t = blend[0];
    mFrameBlendPercent = t;
    mValid = true;
    for (int i = 0; i < kNumCharacters; ++i)
        mCharacters[i].Blend(blend, a.mCharacters[i], b.mCharacters[i]);
    for (int i = 0; i < kNumPowerups; ++i)
        mPowerups[i].Blend(blend, a.mPowerups[i], b.mPowerups[i]);
    for (int i = 0; i < kNumFragments; ++i)
        mExplosionFragments[i].Blend(blend, a.mExplosionFragments[i], b.mExplosionFragments[i]);
    mSnapjaw.Blend(blend, a.mSnapjaw, b.mSnapjaw);
    mVorgath.Blend(blend, a.mVorgath, b.mVorgath);
    mBall.Blend(blend, a.mBall, b.mBall);
    if (mpNetMeshPositiveX != nullptr && a.mpNetMeshPositiveX != nullptr && b.mpNetMeshPositiveX != nullptr)
        mpNetMeshPositiveX->Blend(t, *a.mpNetMeshPositiveX, *b.mpNetMeshPositiveX);
    if (mpNetMeshNegativeX != nullptr && a.mpNetMeshNegativeX != nullptr && b.mpNetMeshNegativeX != nullptr)
        mpNetMeshNegativeX->Blend(t, *a.mpNetMeshNegativeX, *b.mpNetMeshNegativeX);
    // Blended component by component: with t = 0.25, 1.0 in a and 0.8 in b give 0.75 + 0.2 = 0.95.
    for (int k = 0; k < 3; ++k)
        mCameraUp.e[k] = (1.0f - t) * a.mCameraUp.e[k] + t * b.mCameraUp.e[k];
    // On-off values cannot be blended: the goal light follows the later snapshot, the goalie net
    // tests the earlier one.
    mGoalLight = b.mGoalLight;
    mDoGoalieNetTestPosX = a.mDoGoalieNetTestPosX;
    mDoGoalieNetTestNegX = a.mDoGoalieNetTestNegX;
    // A model shown in either step is shown.
    SizeExplodableRecords(std::min(a.mNumExplodableRecords, b.mNumExplodableRecords));
    // Sizing to the smaller count keeps both reads inside their arrays; if one side has no
    // records, nothing is copied.
    for (int i = 0; i < mNumExplodableRecords; ++i)
        mpExplodableVisibilityRecords[i] = a.mpExplodableVisibilityRecords[i] || b.mpExplodableVisibilityRecords[i];
}

// Const for the snapshot only: the live objects are changed, as each drawable is applied to its
// live counterpart. Characters and hazards that no longer exist are skipped.
void RenderSnapshot::Render(f32) const
{
    if (!mValid)
        return;
    if (NPCManager* npcs = StadiumNPCs()) {
        if (Snapjaw* snapjaw = npcs->GetSnapjaw())
            mSnapjaw.Render(*snapjaw);
        if (Vorgath* vorgath = npcs->GetVorgath())
            mVorgath.Render(*vorgath);
    }
    for (int i = 0; i < kNumCharacters; ++i)
        if (cCharacter* c = g_pCharacters[i])
            mCharacters[i].Render(*c);
    for (int i = 0; i < kNumPowerups; ++i)
        mPowerups[i].Render(i);
    for (const DrawableExplosionFragment& f : mExplosionFragments)
        f.Render();
    mBall.Render();
    if (mpNetMeshPositiveX != nullptr)
        mpNetMeshPositiveX->Render();
    if (mpNetMeshNegativeX != nullptr)
        mpNetMeshNegativeX->Render();
    // The call passes no length, so the flags go over only when their number equals the manager's
    // present count, which may differ after a change of stadium.
    if (mNumExplodableRecords > 0 && mNumExplodableRecords == SidelineExplodableManager::GetNumExplodables())
        SidelineExplodableManager::SetVisibilityOfUnexplodedModels(mpExplodableVisibilityRecords);
    // Overwrites the live slot that Grab reads, so a later Grab can pick up the vector drawn here.
    CurrentUpVector() = mCameraUp;
    ShowGoalLight(mGoalLight);
}

// The ball and all ten characters count whether visible or not. With one hazard and two power-ups
// visible the result is 1 + 10 + 1 + 2 = 14. The conditions must match those of
// GetPositionForDrawableObject, or indices and count drift apart.
int RenderSnapshot::NumDrawableObjects() const
{
    int n = 1 + kNumCharacters + (mSnapjaw.mVisible ? 1 : 0) + (mVorgath.mVisible ? 1 : 0);
    for (const DrawablePowerup& p : mPowerups)
        n += p.mVisible ? 1 : 0;
    return n;
}

zkVector3 RenderSnapshot::GetPositionForDrawableObject(int n) const
{
    if (n < 0)
        return {};
    if (n == 0)
        return mBall.mPosition;
    if (n <= kNumCharacters)
        return mCharacters[n - 1].mPosition;
    // From here k counts down over visible objects only. With Snapjaw hidden and Vorgath visible,
    // n = 11 gives k = 0 and so Vorgath; n = 12 gives k = 1, which Vorgath lowers to 0, and so the
    // first visible power-up.
    int k = n - 1 - kNumCharacters;
    for (const DrawableCharacter* hazard : {&mSnapjaw, &mVorgath}) {
        if (!hazard->mVisible)
            continue;
        if (k == 0)
            return hazard->mPosition;
        --k;
    }
    for (const DrawablePowerup& p : mPowerups) {
        if (!p.mVisible)
            continue;
        if (k == 0)
            return p.mPosition;
        --k;
    }
    return {};
}

// Saving and loading share this body, so the order of the calls is the layout of the recording.
// Moving, adding or removing one changes what older frames mean.
template <typename Frame>
void RenderSnapshot::Replay(Frame& f)
{
    constexpr bool kLoading = std::is_same_v<Frame, LoadFrame>;
    for (DrawableCharacter& c : mCharacters)
        Replayable<0>(f, c);
    for (DrawablePowerup& p : mPowerups)
        Replayable<0>(f, p);
    for (DrawableExplosionFragment& p : mExplosionFragments)
        Replayable<0>(f, p);
    // Sized from the shared count instead of this snapshot's own, so that frames agree on the
    // number of flags. Before the first Grab that count is -1 and is taken as 0.
    SizeExplodableRecords(std::max(sNumExplodableVisibilityRecords, 0));
    for (int i = 0; i < mNumExplodableRecords; ++i)
        Replayable<0>(f, mpExplodableVisibilityRecords[i]);
    Replayable<0>(f, mSnapjaw);
    Replayable<0>(f, mVorgath);
    Replayable<0>(f, mBall);
    Replayable<1>(f, mCameraUp);
    Replayable<1>(f, mGoalLight);
    if (ReplayTagIn(3, f.mInterval)) {
        // Effects cannot be blended: they are placed from the earlier frame of a pair only.
        if constexpr (kLoading) {
            if (f.mReplayNonBlendables == REPLAY_NON_BLENDABLES)
                EmissionManager::InstanceForReplayOnly()->Replay(f);
        } else {
            EmissionManager::InstanceForReplayOnly()->Replay(f);
        }
    }
    // The cloth switch decides whether the nets take part in the frame, so it must be the same
    // when loading as it was when saving.
    if (NetMesh::s_bAnimatedNetMeshEnabled && ReplayTagIn(1, f.mInterval)) {
        // Must follow the loading of the ball, whose position drives the cloth step.
        if constexpr (kLoading)
            StepReplayNets(f);
        for (DrawableNetMesh* net : {mpNetMeshPositiveX, mpNetMeshNegativeX}) {
            f32 jolt = 0.0f; // keeps the layout of a snapshot without its net drawables
            if (net != nullptr)
                net->Replay(f);
            else
                Replayable<0>(f, jolt);
        }
    }
    mValid = true;
}

// The template's body is in this file, so both frame types are instantiated here for callers
// elsewhere.
template void RenderSnapshot::Replay(SaveFrame&);
template void RenderSnapshot::Replay(LoadFrame&);

// Works over two calls: one notices that playback reached a new pair and marks an update as
// pending, the next carries it out. Missing nets are skipped one by one.
void RenderSnapshot::StepReplayNets(const LoadFrame& f)
{
    ReplayNets& nets = sReplayNets;
    NetMesh* positive = NetMesh::spPositiveXNetMesh;
    NetMesh* negative = NetMesh::spNegativeXNetMesh;
    const auto grab = [&] {
        if (mpNetMeshPositiveX != nullptr && positive != nullptr)
            mpNetMeshPositiveX->Grab(*positive);
        if (mpNetMeshNegativeX != nullptr && negative != nullptr)
            mpNetMeshNegativeX->Grab(*negative);
    };
    // Handled before the test for the earlier frame below, so the very next call does the step,
    // whichever frame of the pair it reads. The ball just loaded and the one kept from the last
    // step give the cloth the ball's path.
    if (nets.mUpdatePending) {
        nets.mUpdatePending = false;
        if (positive != nullptr)
            positive->Update(kNetStep, mBall.mPosition, nets.mPrevBallPosition, mDoGoalieNetTestPosX, nullptr);
        if (negative != nullptr)
            negative->Update(kNetStep, mBall.mPosition, nets.mPrevBallPosition, mDoGoalieNetTestNegX, nullptr);
        nets.mPrevBallPosition = mBall.mPosition;
        grab();
    }
    // The earlier frame of a pair closer to the playback time than the one read before: playback moved on to a
    // new pair. (Only earlier frames count: the later one's 0 would hide every move.)
    if (f.mReplayNonBlendables != REPLAY_NON_BLENDABLES)
        return;
    // The distance shrinks while playback moves on within the recording's pairs only when a new
    // pair is taken as the code sees it: after 0.9, a reading of 0.1 triggers a step, while an
    // equal or larger reading does not.
    if (f.mNonBlendableAheadOfFrame < nets.mPrevAheadOfFrame) {
        grab();
        nets.mUpdatePending = true;
    }
    nets.mPrevAheadOfFrame = f.mNonBlendableAheadOfFrame;
}
