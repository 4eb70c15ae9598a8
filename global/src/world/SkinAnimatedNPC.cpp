// The stadium characters' two base classes: posing, drawing with the world's lighting, shadows, and the movable
// kind's root-motion steps.
#include "global/src/world/SkinAnimatedNPC.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/world/DrawableObject.h"
#include "global/src/world/WorldManager.h"
#include "platform/gx/gxHost.h"

namespace {

constexpr int kNoModel = -1;

zkMatrix4 Identity()
{
    zkMatrix4 m;
    m.SetIdentity();
    return m;
}

} // namespace

cSAnim* FindNPCClip(const cInventory<cSAnim>* clips, const char* name)
{
    if (clips == nullptr)
        return nullptr;
    const u32 hash = zkStringHash(name);
    for (const ListEntry<cSAnim*>* e = clips->m_lItemList.m_Head; e != nullptr; e = e->next)
        if (e->entry->GetHashID() == hash)
            return e->entry;
    return nullptr;
}

SkinAnimatedNPC::SkinAnimatedNPC(cSHierarchy& skeleton, int modelID)
{
    if (modelID != kNoModel && glInventory != nullptr)
        mpSkinMesh = glInventory->MakeSkinMesh(static_cast<u32>(modelID));
    mpPoseAccumulator = new cPoseAccumulator(&skeleton, true, true);
    mWorldMatrix.SetIdentity();
    mbIsVisible = true;
}

SkinAnimatedNPC::~SkinAnimatedNPC()
{
    delete mpPoseTree;
    for (RetiredTree& r : mRetired)
        delete r.mpTree;
    delete mpPoseAccumulator;
    glDeleteObject(mpSkinMesh); // the inventory made it (glNewObject)
}

void SkinAnimatedNPC::SetAnimState(cSAnim& clip, float blend, ePlayMode mode)
{
    auto* controller = new cPN_SAnimController(&clip, nullptr, mode, nullptr, 0, false);
    if (mpPoseTree != nullptr && blend > 0.0f) {
        mpPoseTree = new cPN_Blender(mpPoseTree, controller, blend);
    } else {
        if (mpPoseTree != nullptr)
            Retire(mpPoseTree);
        mpPoseTree = controller;
    }
    mpAnimController = controller;
}

void SkinAnimatedNPC::Retire(cPoseNode* tree)
{
    // An empty slot, else the oldest tree, which then goes early rather than be lost.
    RetiredTree* slot = &mRetired[0];
    for (RetiredTree& r : mRetired) {
        if (r.mpTree == nullptr) {
            slot = &r;
            break;
        }
        if (r.mnAge > slot->mnAge)
            slot = &r;
    }
    delete slot->mpTree;
    *slot = {tree, 0};
}

void SkinAnimatedNPC::ReleaseRetiredTrees()
{
    for (RetiredTree& r : mRetired) {
        if (r.mpTree != nullptr && r.mnAge >= kRetiredTreeDelay) {
            delete r.mpTree;
            r = {};
        }
    }
}

void SkinAnimatedNPC::Update(float dt)
{
    // A tree retired in step n may still be named by the snapshots of steps n - 1 and n; both are overwritten
    // by the grabs of steps n and n + 1, so it goes at the start of step n + 2's update.
    ReleaseRetiredTrees();
    if (mpPoseTree != nullptr)
        mpPoseTree = mpPoseTree->Update(dt);
    mpPoseAccumulator->InitAccumulators();
    if (mpPoseTree != nullptr)
        mpPoseTree->Evaluate(1.0f, mpPoseAccumulator);
    for (RetiredTree& r : mRetired)
        if (r.mpTree != nullptr)
            ++r.mnAge;
}

void SkinAnimatedNPC::Render()
{
    mpPoseAccumulator->BuildNodeMatrices(mWorldMatrix);
    RenderFromReplay(*mpPoseAccumulator);
}

void SkinAnimatedNPC::RenderFromReplay(const cPoseAccumulator& pose)
{
    if (!mbIsVisible)
        return;
    zkCallTrace::Record("SkinAnimatedNPC::RenderFromReplay", static_cast<f32>(GetSkinAnimatedNPC_Type()));
    if (mpSkinMesh == nullptr || mpSkinMesh->pModel == nullptr)
        return;
    // The posed skinned model and its shadow only feed draws: left out when every draw is thrown away.
    if (gxHostDiscardsDraws())
        return;
    static const u32 program = glGetProgram("3d pointlit");
    mpSkinMesh->Pose(pose);
    mpSkinMesh->PrepareToRender(program, nullptr);
    glModel* model = glModelDup(mpSkinMesh->pModel, true);
    if (model == nullptr)
        return;
    const World* world = WorldManager::s_World;
    for (u32 i = 0; world != nullptr && i < model->numPackets; ++i) {
        glModelPacket& p = model->packets[i];
        if (world->m_pIntensityData != nullptr)
            glUserAttach(world->m_pIntensityData, &p, false);
        if ((p.state.texconfig & GLTT_Gloss_bit) != 0)
            glUserAttach(world->GetCustomSpecularData(&p, false), &p, false);
        p.state.texture[GLTT_BumpLocal] = world->m_ObjectLightRamp;
        p.state.texconfig |= GLTT_BumpLocal_bit;
    }
    glViewAttachModel(GLV_WorldShadowed, model);
    mpLastModel = model;
    DrawShadow(pose);
}

void SkinAnimatedNPC::DrawShadow(const cPoseAccumulator&)
{
    if (mpSkinMesh == nullptr || mpSkinMesh->pModel == nullptr)
        return;
    static const u32 program = glGetProgram("3d unlit");
    mpSkinMesh->PrepareToRender(program, nullptr);
    glModel* copy = glModelDup(mpSkinMesh->pModel, true);
    if (copy != nullptr)
        DrawableModel::DrawPlanarShadow(copy, Identity(), GetPlanarShadowOpacity(), false, true);
}

void SkinAnimatedNPC::DrawShadow(const glModel* model, const zkMatrix4& matrix)
{
    glModel* copy = model != nullptr ? glModelDupNoStreams(model, true, false) : nullptr;
    if (copy != nullptr)
        DrawableModel::DrawPlanarShadow(copy, matrix, GetPlanarShadowOpacity(), true, true);
}

// ---- SkinAnimatedMovableNPC ----

SkinAnimatedMovableNPC::SkinAnimatedMovableNPC(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere)
    : SkinAnimatedNPC(skeleton, modelID), mpPhysObj(&sphere)
{
    SkinAnimatedMovableNPC::SetPosition(zkVector3{{{0.0f, 1.0f, 0.0f}}});
    // At first the sphere sits exactly at the feet; later placements rest it on the ground.
    mpPhysObj->SetPosition(mv3Position, WORLD_COORDINATES);
    mpPhysObj->EnableCollisions();
}

SkinAnimatedMovableNPC::~SkinAnimatedMovableNPC()
{
    delete mpPhysObj;
}

void SkinAnimatedMovableNPC::Render()
{
    zkMakeRotationMatrixZ(mWorldMatrix, zkAngleToRadians(maFacingDirection));
    mWorldMatrix.SetTranslation(mv3Position);
    SkinAnimatedNPC::Render();
}

void SkinAnimatedMovableNPC::SetPosition(const zkVector3& p)
{
    mv3Position = p;
    const zkVector3 centre = {{{p.x, p.y, p.z + mpPhysObj->GetRadius()}}};
    mpPhysObj->SetPosition(centre, WORLD_COORDINATES);
}

void SkinAnimatedMovableNPC::AnimTranslate(float dt, bool useZ)
{
    zkVector3 d = {};
    if (const cPoseNode* tree = RootMotionTree()) {
        // The yaw leaves the height alone, so the rise comes straight from the blended root motion.
        f32 weight = 0.0f;
        tree->BlendRootTrans(&d, 1.0f, &weight);
        tree->GetRootTrans(&d, maFacingDirection);
    }
    // A step of no time moves the NPC but leaves its velocity as it was.
    const bool timed = dt > 0.0f;
    if (timed) {
        mv3Velocity.x = d.x / dt;
        mv3Velocity.y = d.y / dt;
    }
    zkVector3 p = {{{mv3Position.x + d.x, mv3Position.y + d.y, mv3Position.z}}};
    if (useZ) {
        if (timed)
            mv3Velocity.z = d.z / dt;
        p.z += d.z;
    }
    SetPosition(p);
}

void SkinAnimatedMovableNPC::AnimMove(float dt, bool useZ)
{
    u16 turn = 0;
    if (const cPoseNode* tree = RootMotionTree())
        tree->GetRootRot(&turn);
    AnimTranslate(dt, useZ);
    maFacingDirection = static_cast<u16>(maFacingDirection + turn);
}

void SkinAnimatedMovableNPC::AnimMoveSeek(float dt, float turnSpeed, float slowAngle, bool useZ)
{
    const u16 facing = SeekDirection(maFacingDirection, maDesiredFacingDirection, turnSpeed, slowAngle, dt);
    AnimTranslate(dt, useZ);
    maFacingDirection = facing;
}
