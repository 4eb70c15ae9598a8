// The stadium's two field hazards as the match sees them: the villain who drops onto the field, and the chained
// biter a fielder calls in with its power-up. The stadium makes, animates, draws and sounds them and registers them
// here; the match calls them in and sends them away, steers fielders around them, throws with them, answers their
// hits and adds them to its digest.
#pragma once

#include "engine/global/src/math/math.h"

class cFielder;
class cPlayer;
class cTeam;
class PhysicsNPC;
// The kinds of a character's dialogue (audio/SoundIDs.h); the match only passes one on.
enum CharDialogueType : unsigned;

enum eVorgathState : s32 {
    VORGATH_STATE_HIDDEN = 0,
    VORGATH_STATE_FALL = 1,
    VORGATH_STATE_JUMP = 2,
    VORGATH_STATE_IDLE = 3,
    VORGATH_STATE_THROW = 4,
    VORGATH_STATE_ROAR = 5,
    VORGATH_STATE_ROLL = 6,
    VORGATH_STATE_LEAVE = 7,
};

// The villain. The stadium owns him; the match never frees him.
class MatchVillain {
public:
    virtual eVorgathState GetState() const = 0;
    // His feet, his speed, his facing (16-bit angle) and the radius of his sphere.
    virtual const zkVector3& GetPosition() const = 0;
    virtual const zkVector3& GetVelocity() const = 0;
    virtual u16 GetFacing() const = 0;
    virtual float GetRadius() const = 0;
    // The fielder he goes for; null for none.
    virtual cFielder* GetTarget() const = 0;

    // A new attack, or the next stomp of a stomp attack (the match's timer calls it).
    virtual void ActionInit() = 0;
    // Puts him away at once.
    virtual void ActionHide() = 0;
    // Tilts the field (and the camera) by `tilt` degrees.
    virtual void SetTiltParameters(float tilt) = 0;
    // Picks his next target.
    virtual void FindTarget() = 0;
    // A random line of a kind of his dialogue.
    virtual void PlayRandomCharDialogue(CharDialogueType type, float volume) = 0;

    // The current tilt of the field in degrees (0 until a villain tilts it).
    static float GetTilt() { return mfYAxisTilt; }

protected:
    ~MatchVillain() = default;

    static float mfYAxisTilt; // written by the villain's SetTiltParameters
};

// The chained biter. The stadium owns it; the match never frees it.
class MatchBiter {
public:
    enum eSnapjawState : s32 {
        CHAIN_STATE_HIDDEN = 0,
        CHAIN_STATE_FALL = 1,
        CHAIN_STATE_RECOVER = 2,
        CHAIN_STATE_CHASE = 3,
        CHAIN_STATE_LEAVE = 4,
    };

    virtual eSnapjawState GetState() const = 0;
    // True while it is not on the field.
    virtual bool IsHidden() const = 0;
    virtual const zkVector3& GetPosition() const = 0;
    virtual const zkVector3& GetVelocity() const = 0;
    // Its trigger sphere (where its sounds play).
    virtual PhysicsNPC* GetBody() const = 0;
    // The fielder it chases; null for none.
    virtual cFielder* GetTarget() const = 0;
    // Who called it in (null for none) and that fielder's controller number (-1 for the AI).
    virtual cFielder* GetThrower() const = 0;
    virtual int GetThrowerPadID() const = 0;

    // Ends any appearance at once.
    virtual void Hide() = 0;
    // Picks its next target in `team`; with nobody left there it runs off.
    virtual void FindTarget(cTeam* team) = 0;
    // Drops in on `target`, called in by `thrower`. Nothing without a target fielder or without its clips.
    virtual void Fall(cFielder* thrower, cPlayer* target) = 0;

protected:
    ~MatchBiter() = default;
};

// The current stadium's hazards. The stadium's characters register the two they make and forget them when they
// free them.
namespace MatchHazards {

// Null while no stadium has made one (or its stadium lacks the files).
MatchVillain* Villain();
MatchBiter* Biter();
// Both of a new stadium's hazards, either null; they replace the ones held.
void Register(MatchVillain* villain, MatchBiter* biter);
// Forgets each of these that is the one held (a later stadium's stay).
void Unregister(const MatchVillain* villain, const MatchBiter* biter);

} // namespace MatchHazards
