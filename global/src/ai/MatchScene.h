// What the match asks of the scene it is played in, which draws the match and so cannot be linked from it: the
// world's drawables of the ball, the nets and the power-ups, the motion trails, the sideline explodables and the
// electric fence, the shoot-to-score's screen effects, the effect textures the characters wear, the snapshot being
// drawn and the stadium loaded. The world installs its entries at start-up (InstallWorldMatchScene). Until then
// each default records its call on zkCallTrace and answers "none": there is no drawable, no trail, no snapshot and
// no stadium, and the effects do nothing.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/EffectsTextureType.h"

// The scene's own objects, which the match only holds and hands back.
class BlurHandler;
class CharacterPhysicsData;
class DrawableObject;
class cCharacter;
class cPN_SAnimController;
class cPoseAccumulator;
struct EffectsTexturing;
class glModel;

// A character of the snapshot being drawn.
struct DrawnCharacter {
    zkVector3 position = {};
    zkVector3 velocity = {};
    u16 facing = 0; // the facing angle, 65536 a turn
    cPoseAccumulator* pose = nullptr;
    const cPN_SAnimController* animController = nullptr;
};

struct MatchScene {
    // ---- The world's drawables ----
    // The drawable of a name hash in the world loaded now; null when there is no world or no such drawable.
    DrawableObject* (*FindDrawable)(u32 hash);
    // The world model of a name hash and its world matrix, written to `worldMatrix`; null when there is none.
    const glModel* (*FindModel)(u32 hash, zkMatrix4* worldMatrix);
    // Shows or hides a drawable.
    void (*ShowDrawable)(DrawableObject* drawable, bool visible);
    // Marks the ball's drawable as the ball (lit as a moving object) and lights it for a captain's cut-in or not.
    void (*MarkBallDrawable)(DrawableObject* ball);
    void (*SetBallCutIn)(DrawableObject* ball, bool on);
    // Where the drawable is drawn.
    const zkVector3& (*DrawablePosition)(const DrawableObject* drawable);
    // The drawable's name hash.
    u32 (*DrawableHash)(const DrawableObject* drawable);
    // Hides a power-up's master model, marks it as a master and adds a hidden copy of it to the world under the
    // name hash; the copy belongs to the caller. Null when the master cannot be copied.
    DrawableObject* (*AddPowerupModel)(DrawableObject* master, u32 hash);
    // Takes the drawable of a name hash out of the world (nothing without a world).
    void (*RemoveDrawable)(u32 hash);
    // Deletes a drawable the caller owns (null is ignored).
    void (*DeleteDrawable)(DrawableObject* drawable);

    // ---- Motion trails ----
    // A new trail with the texture, ribbon half-width and ring capacity; null when there is none. The scene owns it
    // until it is destroyed or has faded.
    BlurHandler* (*NewTrail)(const char* texture, float width, int maxPoints, bool additive);
    // Frees the trail at once for a fade time of 0, else lets it fade out over the time. Null is ignored.
    void (*DestroyTrail)(BlurHandler* trail, float fadeTime);
    // One step of the trail at `position` moving along `direction`.
    void (*AddTrailPoint)(BlurHandler* trail, const zkVector3& position, const zkVector3& direction);
    // The ribbon's half-width.
    void (*SetTrailWidth)(BlurHandler* trail, float width);

    // ---- The stadium's hazards and effects ----
    // A blast at `centre` of radius `radius` sets off the sideline explodables near it.
    void (*TriggerExplosions)(const zkVector3& centre, float radius);
    // Clears the explodables' flying pieces, and with `all` the standing ones too (the intact models come back).
    void (*DestroyExplosionFragments)(bool all);
    // The electric fence's sparks where a character (owner: its index) or the ball or a power-up (owner: its tag)
    // hits it.
    void (*EmitFenceCharacterEffect)(const zkVector3& position, const zkVector3& direction, u32 owner);
    void (*EmitFenceBallEffect)(const zkVector3& position, const zkVector3& direction, u32 owner);

    // ---- The shoot-to-score's screen effects ----
    // A full-screen white flash.
    void (*PhotoFlash)();
    // The world darkens (or brightens) at `rate` a second towards darkness `to`, 0 clear to 1 dark.
    void (*FadeWorldDarkening)(float rate, float to);
    // The characters lit for a captain's cut-in, or as normal.
    void (*SetShootToScoreLighting)(bool on);
    // Only `only` of the characters is drawn; null draws them all.
    void (*DrawOnlyCharacter)(const cCharacter* only);
    // A super shot's orbit draws the ball and the nets alone, or the whole world again.
    void (*SetHyperShootToScoreRendering)(bool on);

    // ---- What the characters wear and what is drawn now ----
    // The texturing record of an effect kind, which the character's drawable lays over its model.
    const EffectsTexturing* (*GetEffectsTexturing)(eEffectsTextureType type);
    // The ball and a character (by index) of the snapshot being drawn; false, with nothing written, when nothing
    // is drawn or the index is outside the match.
    bool (*DrawnBall)(zkVector3* position, zkVector3* velocity);
    bool (*GetDrawnCharacter)(u32 index, DrawnCharacter* out);

    // ---- The stadium ----
    // The stadium loaded now: its base name (the lower-case level name) and its physics data (may be null); false,
    // with nothing written, when no stadium is loaded.
    bool (*LoadedStadium)(const char** baseName, const CharacterPhysicsData** physics);
};

// The installed entries; the world replaces them.
extern MatchScene g_matchScene;

// Puts every entry back to its default (start-up of tests).
void ResetMatchScene();
