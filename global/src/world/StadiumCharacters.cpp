// The hazards' making: both wait hidden at home on their idle clip, owning their trigger spheres.
#include "global/src/world/StadiumCharacters.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/audio/CharacterSFX.h"
#include "global/src/physics/PhysicsPowerup.h"

// Sets up both hazards in their waiting state. The base constructor has already placed each one on
// the field with its sphere, so each constructor here links the sphere back to its character,
// starts the idle clip, moves it below the ground and makes it invisible.
const zkVector3 Vorgath::gv3VorgathHomePosition = {{{0.0f, 100.0f, -10.0f}}};
const zkVector3 Snapjaw::gv3HomePosition = {{{0.0f, 0.0f, -10.0f}}};

namespace {

void PlayIdle(SkinAnimatedNPC& npc, cInventory<cSAnim>* clips, const char* name)
{
    // A blend of 0 makes the clip replace the tree at once; without the clip no tree is started.
    if (cSAnim* idle = FindNPCClip(clips, name))
        npc.SetAnimState(*idle, 0.0f, PM_CYCLIC);
}

} // namespace

Vorgath::Vorgath(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips)
    : SkinAnimatedMovableNPC(skeleton, modelID, sphere)
{
    sphere.mpAINPC = this;
    mfRadius = sphere.GetRadius();
    mnHeadJointIndex = skeleton.GetNodeIndexByID(zkStringLowerHash("bip01 head"));
    mLastHeadMatrix.SetIdentity();
    PlayIdle(*this, clips, kIdleClip);
    SetPosition(gv3VorgathHomePosition);
    mbIsVisible = false;
}

Vorgath::~Vorgath()
{
    // The base destructors then release the sphere and the pose tree.
    delete m_pCharacterSFX;
}

Snapjaw::Snapjaw(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips)
    : SkinAnimatedMovableNPC(skeleton, modelID, sphere)
{
    sphere.mpAINPC = this;
    PlayIdle(*this, clips, kIdleClip);
    SetPosition(gv3HomePosition);
    mbIsVisible = false;
}
