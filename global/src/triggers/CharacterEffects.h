// The particle effects of characters and the ball, with the sounds and rumble that go with them. Every effect is
// an emission controller made from an effect group found by name; emitters that follow a character or the ball
// read the render snapshot being shown, so they follow replays too. Game thread only.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"

class cCharacter;
class cPlayer;
class cFielder;
class EmissionController;

// Update callbacks: each does nothing while no render snapshot exists; the character is the snapshot's one at
// the controller's user data (an index outside the match does nothing).
void UpdateEmitterFromBall(EmissionController* controller);
void UpdateEmitterPoseFromCharacter(EmissionController* controller);
void UpdateEmitterFromCharacter(EmissionController* controller);
void UpdateEmitterFromCharacterIdxWithCoordSys(EmissionController* controller, u32 index);
void UpdateEmitterFromCharacterIdxWithoutAnimController(EmissionController* controller, u32 index);

void EmitSlideTackleTrail(cCharacter* c);
void KillSlideTackleTrail(cCharacter* c);
void EmitTackleReact(cPlayer* p);
void EmitTackleImpact(cPlayer* p);
void EmitBombLanding(cPlayer* p);
void EmitLanding(cPlayer* p);
void EmitPullHeadOut(cPlayer* p);
void EmitChainBite(cFielder* f);
void EmitAegis(cFielder* f);
void KillAegis(cFielder* f);
void EmitTonic(cFielder* f);
void KillTonic(cFielder* f);
void EmitDust(cPlayer* p, const char* name);
// The group "<prefix>_<name>_grass" with the player's effects prefix (see EmitGeneric).
void EmitTurbo(cPlayer* p, const char* name);
// The group "<prefix>_<name>_grass"; when that is not defined and the prefix is not empty, "_<name>_grass"; with
// a null prefix the group `name`. Names are cut at 255 characters.
void EmitGeneric(cCharacter* c, const char* name, const char* prefix);
void EmitWindupAtCharacter(cCharacter* c, const char* name);
void EmitWindupAtBall(cCharacter* c, const char* name);
void EmitShootToScoreWindup(cCharacter* c);
void EmitShootToScoreJump(cCharacter* c);
void EmitShootToScoreHyperStrike(cFielder* f);
// Also posts the goalkeeper-save event (its other fields cleared); nothing is posted when the pool is empty.
void EmitGoalieCatch(cPlayer* p, const char* name);
void EmitBallWallHit(const char* name);
void EmitFreeze(cPlayer* p);
void EmitUnFreeze(cPlayer* p);
void EmitDaze(cPlayer* p);
void KillDaze(cPlayer* p);
void EmitElectrocutionExplosion(cCharacter* c);
void EmitDivot(cPlayer* p);
void EmitSolidRumble(cPlayer* p);
void EmitCameraFlash(const zkVector3& position);

// Ends the wind-up group `name` on the character; with `stopSounds` its wind-up sounds stop too.
void KillWindup(cCharacter* c, const char* name, bool stopSounds);
void KillWindups(cCharacter* c);
// Stops the ball's flight sounds and ends group `name` on every fielder.
void KillBallShot(const char* name);
// The kick effects, rumble and (unless silent or after a perfect pass) kick sounds and voice of a shot.
void EmitBallShot(cPlayer* p, eBallShotEffectType type, cPlayer* unused, bool silent);
void EmitBallPass(cPlayer* p);
// The receiving touch: effect and rumble, and (fielders only, unless silent) its sound.
void EmitBallImpact(cPlayer* p, bool silent);

// A character touched the electric fence: sounds unless already electrocuted, the electrocution effect with its
// shared texture flicker, and the fence's own effect at the contact.
void CharacterElectrocutionEffect(cCharacter* c, const zkVector3& position, const zkVector3& direction);
void ElectrocutionUpdateCallback(EmissionController* controller);
void ElectrocutionFinishedCallback(EmissionController* controller);
// The flicker countdown between texture toggles starts below this many updates.
constexpr u32 sNumUpdatesBetweenElectrocutionToggles = 5;
// Restarts the shared flicker (0 updates to go, off); for a new match and for tests.
void ResetElectrocutionFlicker();
