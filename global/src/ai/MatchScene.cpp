// Default entries of the match's scene: no world is loaded.
#include "global/src/ai/MatchScene.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {

// Keeps the match runnable with no world behind it. Each default goes through Note, which records
// the call's name with one number, taken from the arguments where they offer a useful one and 0
// otherwise. Queries then answer null, 0, false or the origin, and commands simply return.
// ResetMatchScene copies the same table back over installed entries.
void Note(const char* call, f32 value = 0.0f)
{
    zkCallTrace::Record(call, value);
}

DrawableObject* FindDrawable(u32)
{
    Note("MatchScene::FindDrawable");
    return nullptr;
}

// The matrix is left unwritten, so the caller must test the returned pointer before reading it.
const glModel* FindModel(u32, zkMatrix4*)
{
    Note("MatchScene::FindModel");
    return nullptr;
}

// The flag is recorded as 1 or 0, so a trace tells showing from hiding, but not which drawable was
// meant.
void ShowDrawable(DrawableObject*, bool visible)
{
    Note("MatchScene::ShowDrawable", visible ? 1.0f : 0.0f);
}

void MarkBallDrawable(DrawableObject*)
{
    Note("MatchScene::MarkBallDrawable");
}

void SetBallCutIn(DrawableObject*, bool on)
{
    Note("MatchScene::SetBallCutIn", on ? 1.0f : 0.0f);
}

const zkVector3& DrawablePosition(const DrawableObject*)
{
    Note("MatchScene::DrawablePosition");
    // The entry returns a reference, so the origin must be static; an automatic variable would be
    // gone before the caller read it.
    static const zkVector3 origin = {};
    return origin;
}

u32 DrawableHash(const DrawableObject*)
{
    Note("MatchScene::DrawableHash");
    return 0;
}

DrawableObject* AddPowerupModel(DrawableObject*, u32)
{
    Note("MatchScene::AddPowerupModel");
    return nullptr;
}

void RemoveDrawable(u32)
{
    Note("MatchScene::RemoveDrawable");
}

void DeleteDrawable(DrawableObject*)
{
    Note("MatchScene::DeleteDrawable");
}

// Null can be handed straight on to the other trail entries here, since none of these defaults
// dereferences the trail.
BlurHandler* NewTrail(const char*, float width, int, bool)
{
    Note("MatchScene::NewTrail", width);
    return nullptr;
}

void DestroyTrail(BlurHandler*, float fadeTime)
{
    Note("MatchScene::DestroyTrail", fadeTime);
}

void AddTrailPoint(BlurHandler*, const zkVector3&, const zkVector3&)
{
    Note("MatchScene::AddTrailPoint");
}

void SetTrailWidth(BlurHandler*, float width)
{
    Note("MatchScene::SetTrailWidth", width);
}

void TriggerExplosions(const zkVector3&, float radius)
{
    Note("MatchScene::TriggerExplosions", radius);
}

void DestroyExplosionFragments(bool all)
{
    Note("MatchScene::DestroyExplosionFragments", all ? 1.0f : 0.0f);
}

// The owner goes into the record, so character 3 gives the value 3; the ball's version below
// leaves its owner out.
void EmitFenceCharacterEffect(const zkVector3&, const zkVector3&, u32 owner)
{
    Note("MatchScene::EmitFenceCharacterEffect", static_cast<f32>(owner));
}

void EmitFenceBallEffect(const zkVector3&, const zkVector3&, u32)
{
    Note("MatchScene::EmitFenceBallEffect");
}

void PhotoFlash()
{
    Note("MatchScene::PhotoFlash");
}

void FadeWorldDarkening(float rate, float)
{
    Note("MatchScene::FadeWorldDarkening", rate);
}

void SetShootToScoreLighting(bool on)
{
    Note("MatchScene::SetShootToScoreLighting", on ? 1.0f : 0.0f);
}

// Records whether a character was given, not which one: null, which asks for all of them, gives 0.
void DrawOnlyCharacter(const cCharacter* only)
{
    Note("MatchScene::DrawOnlyCharacter", only != nullptr ? 1.0f : 0.0f);
}

void SetHyperShootToScoreRendering(bool on)
{
    Note("MatchScene::SetHyperShootToScoreRendering", on ? 1.0f : 0.0f);
}

const EffectsTexturing* GetEffectsTexturing(eEffectsTextureType type)
{
    Note("MatchScene::GetEffectsTexturing", static_cast<f32>(type));
    return nullptr;
}

bool DrawnBall(zkVector3*, zkVector3*)
{
    Note("MatchScene::DrawnBall");
    return false;
}

// The index needs no range check, as the answer is false for each one and the output stays
// untouched.
bool GetDrawnCharacter(u32 index, DrawnCharacter*)
{
    Note("MatchScene::GetDrawnCharacter", static_cast<f32>(index));
    return false;
}

// Neither output is written, so they may be read only after a true result.
bool LoadedStadium(const char**, const CharacterPhysicsData**)
{
    Note("MatchScene::LoadedStadium");
    return false;
}

// Entries are matched to the struct's members by position. The compiler catches a swap only where
// the signatures differ: ShowDrawable and SetBallCutIn share one, so exchanging them would compile
// and misroute both.
constexpr MatchScene kDefaults{FindDrawable,
                               FindModel,
                               ShowDrawable,
                               MarkBallDrawable,
                               SetBallCutIn,
                               DrawablePosition,
                               DrawableHash,
                               AddPowerupModel,
                               RemoveDrawable,
                               DeleteDrawable,
                               NewTrail,
                               DestroyTrail,
                               AddTrailPoint,
                               SetTrailWidth,
                               TriggerExplosions,
                               DestroyExplosionFragments,
                               EmitFenceCharacterEffect,
                               EmitFenceBallEffect,
                               PhotoFlash,
                               FadeWorldDarkening,
                               SetShootToScoreLighting,
                               DrawOnlyCharacter,
                               SetHyperShootToScoreRendering,
                               GetEffectsTexturing,
                               DrawnBall,
                               GetDrawnCharacter,
                               LoadedStadium};

} // namespace

// The source is a constexpr table of function pointers, so the entries are in place before any
// dynamic initialiser runs.
MatchScene g_matchScene = kDefaults;

void ResetMatchScene()
{
    g_matchScene = kDefaults;
}
