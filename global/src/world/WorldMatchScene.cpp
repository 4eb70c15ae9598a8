// The world's entries of the match's scene: the match's drawables, trails and effects live in the world.
#include "global/src/world/WorldMatchScene.h"

#include "global/src/ai/MatchScene.h"
#include "global/src/render/DrawableCharacter.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/render/EffectsTexturing.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/ElectricFence.h"
#include "global/src/world/ScreenEffects.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/WorldManager.h"

namespace {

// The ball's drawable is lit as a moving object (eOF_DYNAMIC and 0x10).
constexpr u32 kDrawableFlagsOfBall = 0x4 | 0x10;
// The ball's drawable is lit for the cut-in while this flag is set.
constexpr u32 kBallCutInFlag = eOF_PARTICLE_VIEW;

// Looks up s_World anew on each call and gives null while no world is loaded, so callers can ask
// at any time but must test the result.
DrawableObject* FindDrawable(u32 hash)
{
    return WorldManager::s_World != nullptr ? WorldManager::s_World->FindDrawableObject(hash) : nullptr;
}

// Gives the model and writes its matrix together. *worldMatrix is written only on success, so a
// caller must not read it after a null result.
const glModel* FindModel(u32 hash, zkMatrix4* worldMatrix)
{
    // dynamic_cast of a null pointer yields null, so one test covers both a hash that found
    // nothing and a drawable that is not a DrawableModel.
    const auto* drawable = dynamic_cast<const DrawableModel*>(FindDrawable(hash));
    if (drawable == nullptr)
        return nullptr;
    *worldMatrix = drawable->GetWorldMatrix();
    return drawable->m_pModel;
}

// Touches only the kDrawableVisible bit; the other object flags keep their values.
void ShowDrawable(DrawableObject* drawable, bool visible)
{
    if (visible)
        drawable->m_uObjectFlags |= kDrawableVisible;
    else
        drawable->m_uObjectFlags &= ~kDrawableVisible;
}

// Adds the bits and never takes them away; calling it again for the same ball changes nothing.
void MarkBallDrawable(DrawableObject* ball)
{
    ball->m_uObjectFlags |= kDrawableFlagsOfBall;
}

void SetBallCutIn(DrawableObject* ball, bool on)
{
    u32& flags = ball->m_uObjectFlags;
    flags = on ? flags | kBallCutInFlag : flags & ~kBallCutInFlag;
}

const zkVector3& DrawablePosition(const DrawableObject* drawable)
{
    return drawable->GetWorldMatrix().GetTranslation();
}

u32 DrawableHash(const DrawableObject* drawable)
{
    return drawable->m_uHashID;
}

// Turns `master` into a hidden template and returns a hidden clone that goes by `hash`;
// ShowDrawable makes the clone appear. If Clone fails, the master has already been hidden and
// marked, and stays so.
DrawableObject* AddPowerupModel(DrawableObject* master, u32 hash)
{
    master->m_uObjectFlags &= ~kDrawableVisible;
    master->m_uObjectFlags |= kDrawablePowerupMaster;
    DrawableObject* clone = master->Clone();
    if (clone == nullptr)
        return nullptr;
    // The clone's own id is set before it is added, so it agrees with the key the world files it
    // under.
    clone->m_uHashID = hash;
    // Cleared on the clone as well, so that its being hidden does not depend on which flags Clone
    // carries over.
    clone->m_uObjectFlags &= ~kDrawableVisible;
    // Without a world the clone is still returned but is registered nowhere; the returned pointer
    // is then what the caller has to reach it by.
    if (WorldManager::s_World != nullptr)
        WorldManager::s_World->AddDrawableObject(hash, clone);
    return clone;
}

void RemoveDrawable(u32 hash)
{
    if (WorldManager::s_World != nullptr)
        WorldManager::s_World->RemoveDrawableObject(hash);
}

// Frees the object without touching the world's entry for it, which RemoveDrawable handles by
// hash. Null is allowed, as for any delete.
void DeleteDrawable(DrawableObject* drawable)
{
    delete drawable;
}

void AddTrailPoint(BlurHandler* trail, const zkVector3& position, const zkVector3& direction)
{
    trail->AddViewOrientedPoint(position, direction);
}

void SetTrailWidth(BlurHandler* trail, float width)
{
    trail->m_fLineWidth = width;
}

void FadeWorldDarkening(float rate, float to)
{
    WorldDarkening::Instance()->Fade(rate, to);
}

// World::Render clears this flag again in each frame without a captain's shot, so switching it on
// lasts only while that shot is on.
void SetShootToScoreLighting(bool on)
{
    DrawableCharacter::sSTSLighting = on;
}

// Null is a meaningful argument here: it ends the single-character drawing and brings all of them
// back.
void DrawOnlyCharacter(const cCharacter* only)
{
    if (only != nullptr)
        DrawableCharacter::RenderOnlyOneCharacter(*only);
    else
        DrawableCharacter::RenderAllCharacters();
}

// While set, World::Render walks m_hyperSTSDrawableMap in place of m_drawableMap.
void SetHyperShootToScoreRendering(bool on)
{
    World::sbIsHyperShootToScoreRenderingEnabled = on;
}

// Reads the ball from the replay manager's current render snapshot, not from the game's ball
// object. With no snapshot it returns false and leaves both outputs as they were.
bool DrawnBall(zkVector3* position, zkVector3* velocity)
{
    const RenderSnapshot* s = ReplayManager::Instance()->GetCurrentRenderSnapshot();
    if (s == nullptr)
        return false;
    *position = s->mBall.mPosition;
    *velocity = s->mBall.mVelocity;
    return true;
}

bool GetDrawnCharacter(u32 index, DrawnCharacter* out)
{
    const RenderSnapshot* s = ReplayManager::Instance()->GetCurrentRenderSnapshot();
    // The index is unsigned, so a -1 converted by the caller becomes 4294967295 and fails this
    // test too.
    if (s == nullptr || index >= static_cast<u32>(RenderSnapshot::kNumCharacters))
        return false;
    const DrawableCharacter& c = s->mCharacters[index];
    out->position = c.mPosition;
    out->velocity = c.mVelocity;
    out->facing = c.mFacingDirection;
    out->pose = c.mPoseAccumulator;
    out->animController = c.GetAnimController();
    return true;
}

// Both outputs are written together or, with no stadium, not at all.
bool LoadedStadium(const char** baseName, const CharacterPhysicsData** physics)
{
    const BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    if (stadium == nullptr)
        return false;
    *baseName = stadium->m_szBaseName;
    *physics = stadium->m_pPhysicsData.get();
    // The physics pointer came from get(), so the stadium still owns it and the caller must not
    // free it. It can be null even though the result is true.
    return true;
}

} // namespace

// Only stores function pointers, so no world, stadium or snapshot has to exist yet. The functions
// above look these up when called, which lets a world be loaded or replaced later without
// installing again.
void InstallWorldMatchScene()
{
    MatchScene& s = g_matchScene;
    s.FindDrawable = FindDrawable;
    s.FindModel = FindModel;
    s.ShowDrawable = ShowDrawable;
    s.MarkBallDrawable = MarkBallDrawable;
    s.SetBallCutIn = SetBallCutIn;
    s.DrawablePosition = DrawablePosition;
    s.DrawableHash = DrawableHash;
    s.AddPowerupModel = AddPowerupModel;
    s.RemoveDrawable = RemoveDrawable;
    s.DeleteDrawable = DeleteDrawable;
    // Functions whose signature already fits the table are stored directly; the others go through
    // the small adapters above.
    s.NewTrail = BlurManager::GetNewHandler;
    s.DestroyTrail = BlurManager::DestroyHandler;
    s.AddTrailPoint = AddTrailPoint;
    s.SetTrailWidth = SetTrailWidth;
    s.TriggerExplosions = SidelineExplodableManager::TriggerExplosions;
    s.DestroyExplosionFragments = SidelineExplodableManager::DestroyAllActiveFragments;
    s.EmitFenceCharacterEffect = EmitElectricFenceCharacterEffect;
    s.EmitFenceBallEffect = EmitElectricFenceBallEffect;
    s.PhotoFlash = PhotoFlash::Flash;
    s.FadeWorldDarkening = FadeWorldDarkening;
    s.SetShootToScoreLighting = SetShootToScoreLighting;
    s.DrawOnlyCharacter = DrawOnlyCharacter;
    s.SetHyperShootToScoreRendering = SetHyperShootToScoreRendering;
    s.GetEffectsTexturing = fxGetTexturing;
    s.DrawnBall = DrawnBall;
    s.GetDrawnCharacter = GetDrawnCharacter;
    s.LoadedStadium = LoadedStadium;
}
