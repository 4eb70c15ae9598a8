// The hazards' behaviour, still a stand-in until the field hazards land: their calls are recorded on the call
// trace and change only the state the match reads.
#include "global/src/world/StadiumCharacters.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/Fielder.h"

// Records the hazards' calls by name on the call trace and keeps a little state: a phase and a
// tilt for Vorgath, a hidden flag and a target for Snapjaw. ActionHide and ActionInit switch the
// phase, Hide and Fall switch the flag.
void Vorgath::ActionHide()
{
    zkCallTrace::Record("Vorgath::ActionHide");
    mState = VORGATH_STATE_HIDDEN;
}

void Vorgath::ActionInit()
{
    zkCallTrace::Record("Vorgath::ActionInit");
    mState = VORGATH_STATE_ATTACKING;
}

void Vorgath::SetTiltParameters(float tilt)
{
    zkCallTrace::Record("Vorgath::SetTiltParameters", tilt);
    mfTilt = tilt;
}

void Vorgath::PlayRandomCharDialogue(CharDialogueType type, float)
{
    // The trace takes a float, so the dialogue type is converted; the second argument is not used.
    zkCallTrace::Record("Vorgath::PlayRandomCharDialogue", static_cast<float>(type));
}

void Vorgath::FindTarget()
{
    zkCallTrace::Record("Vorgath::FindTarget");
}

// Leaves no trace entry, unlike the calls around it.
void Vorgath::Move(float) {}

void Vorgath::CollisionCallback(PhysicsObject*, PhysicsObject*, const zkVector3&)
{
    zkCallTrace::Record("Vorgath::CollisionCallback");
}

void Snapjaw::Hide()
{
    zkCallTrace::Record("Snapjaw::Hide");
    // mpTarget is left alone, so the last victim stays readable until the next Fall.
    mbHidden = true;
}

void Snapjaw::FindTarget(cTeam*)
{
    zkCallTrace::Record("Snapjaw::FindTarget");
}

void Snapjaw::Fall(cFielder*, cPlayer* target)
{
    zkCallTrace::Record("Snapjaw::Fall");
    mbHidden = false;
    // A null target or a goalkeeper clears the field, so no earlier victim lingers.
    mpTarget = target != nullptr && target->m_eClassType == FIELDER ? static_cast<cFielder*>(target) : nullptr;
}

void Snapjaw::Move(float) {}

void Snapjaw::CollisionCallback(PhysicsObject*, PhysicsObject*, const zkVector3&)
{
    zkCallTrace::Record("Snapjaw::CollisionCallback");
}
