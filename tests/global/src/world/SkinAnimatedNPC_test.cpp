// The stadium characters' bases: animation without a model, clip changes and the release of replaced trees, the
// trigger sphere's placement, root-motion steps, and the packets drawn with the world's lighting.
#include "global/src/world/SkinAnimatedNPC.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/world/WorldManager.h"
#include "platform/dvd/DVD.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/world/TestNPCs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A movable NPC that only moves when told.
class Walker : public SkinAnimatedMovableNPC {
public:
    using SkinAnimatedMovableNPC::SkinAnimatedMovableNPC;
    // Left empty so that a position changes only through the calls a test makes itself. Update can
    // then be used just to advance the animation.
    void Move(float) override {}
};

// Test skeletons and clips bound into an empty manager's inventories.
class SkinAnimatedNPCTest : public GraphicsFixture {
protected:
    // The template is bound with model id -1, so the tests on this fixture need no model file. The
    // walk clip joins the same inventory as the other two, which lets Clip find all three by name.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        const std::vector<u8> skeleton = TestNPCSkeletonFile("medic");
        const std::vector<u8> still = TestNPCClipFile({"still", "other"});
        mNPCs.BindNPCTemplate(NPC_TEMPLATE_MEDIC, -1, TestNPCBlock(skeleton), static_cast<u32>(skeleton.size()),
                              TestNPCBlock(still), static_cast<u32>(still.size()));
        // One second of 30 keys walks 3 ahead, turns a quarter and rises 0.5.
        const std::vector<u8> walk = TestNPCClipFile({"walk"}, 30, 3.0f, 0x4000, 0.5f);
        mNPCs.mpInventorySAnim->AddBlock(TestNPCBlock(walk), static_cast<u32>(walk.size()));
        mpSkeleton = mNPCs.mNPCTemplate[NPC_TEMPLATE_MEDIC].hierarchy;
        ASSERT_NE(nullptr, mpSkeleton);
    }
    // The result is dereferenced without a check, so a test may ask only for the names bound in
    // SetUp: still, other and walk.
    cSAnim& Clip(const char* name) { return *mNPCs.FindClip(name); }

    NPCManager mNPCs{NPCManager::Empty{}};
    cSHierarchy* mpSkeleton = nullptr;
};

TEST_F(SkinAnimatedNPCTest, WithoutAModelItAnimatesButDrawsNothing)
{
    ScopedCallTrace trace;
    SkinAnimatedNPC npc(*mpSkeleton, -1);
    EXPECT_TRUE(npc.mbIsVisible);
    EXPECT_EQ(nullptr, npc.mpSkinMesh);
    EXPECT_EQ(SkinAnimatedNPC_BASE, npc.GetSkinAnimatedNPC_Type());
    npc.SetAnimState(Clip("still"), 0.2f, PM_CYCLIC);
    npc.Update(0.25f);
    EXPECT_NEAR(0.25f, npc.mpAnimController->GetTime(), 1e-5f);
    // Without a skin mesh the call still goes through RenderFromReplay, as the trace shows, but it
    // leaves no packet and no last model.
    npc.Render();
    EXPECT_EQ(1u, zkCallTrace::CountOf("SkinAnimatedNPC::RenderFromReplay"));
    EXPECT_TRUE(ViewPackets(GLV_WorldShadowed).empty());
    EXPECT_EQ(nullptr, npc.mpLastModel);
}

TEST_F(SkinAnimatedNPCTest, ABlendCrossFadesOnlyFromAnExistingTree)
{
    SkinAnimatedNPC npc(*mpSkeleton, -1);
    // A blend needs something to fade from. The first clip finds no tree, so the 0.5 s is ignored
    // and the controller itself becomes the root.
    npc.SetAnimState(Clip("still"), 0.5f, PM_CYCLIC);
    EXPECT_EQ(npc.mpAnimController, npc.mpPoseTree) << "no tree yet: at once";
    npc.SetAnimState(Clip("other"), 0.5f, PM_HOLD);
    ASSERT_EQ(POSE_NODE_BLENDER, npc.mpPoseTree->GetType());
    // In the blender the incoming clip is child 1. mpAnimController points at it from the start of
    // the fade, so times and play modes read there belong to the new clip.
    EXPECT_EQ(npc.mpAnimController, npc.mpPoseTree->GetChild(1));
    EXPECT_EQ(PM_HOLD, npc.mpAnimController->m_ePlayMode);
    // A blend time of zero or less takes the direct path even though a tree exists: the blender
    // from the step before is replaced by a bare controller.
    for (float blend : {0.0f, -1.0f}) {
        npc.SetAnimState(Clip("still"), blend, PM_CYCLIC);
        EXPECT_EQ(npc.mpAnimController, npc.mpPoseTree) << blend;
    }
}

TEST_F(SkinAnimatedNPCTest, AReplacedTreeIsReleasedAtTheSecondUpdateAfterTheOneThatReplacedIt)
{
    SkinAnimatedNPC npc(*mpSkeleton, -1);
    npc.SetAnimState(Clip("still"), 0.0f, PM_CYCLIC);
    npc.Update(0.02f);
    // Kept only to compare addresses. Once the slot is back in its pool the pointer must not be
    // followed.
    const cPoseNode* old = npc.mpPoseTree;
    npc.SetAnimState(Clip("other"), 0.0f, PM_CYCLIC);
    // A released controller goes to the head of its pool's free list, so looking at the head tells
    // whether the old tree has been given back yet.
    auto freeHead = [] { return static_cast<void*>(cPN_SAnimController::m_SAnimControllerSlotPool.m_FreeList); };
    // The snapshots of this step and the one before may still name the old tree.
    npc.Update(0.02f);
    EXPECT_NE(old, freeHead());
    npc.Update(0.02f);
    EXPECT_NE(old, freeHead());
    // The first update after the change is the one that replaces the tree, and the next still
    // protects it. This is the second one after the replacement, when no kept snapshot can name
    // the old tree.
    npc.Update(0.02f);
    EXPECT_EQ(old, freeHead()) << "back in its pool";
}

TEST_F(SkinAnimatedNPCTest, TheSphereStartsAtTheFeetThenRestsOnTheGround)
{
    auto* sphere = new PhysicsNPC(0.5f);
    Walker w(*mpSkeleton, -1, *sphere);
    EXPECT_EQ(SkinAnimatedNPC_MOVABLE, w.GetSkinAnimatedNPC_Type());
    EXPECT_EQ(0, w.maFacingDirection);
    zkVector3 at;
    sphere->GetPosition(&at);
    EXPECT_EQ(0.0f, at.x);
    EXPECT_EQ(1.0f, at.y);
    EXPECT_EQ(0.0f, at.z) << "at construction exactly at the feet";
    // After SetPosition the sphere sits one radius above the feet, 1 + 0.5 = 1.5, so that it rests
    // on the ground instead of being cut in half by it. The character's own position stays at the
    // feet, at height 1. Construction does not apply this offset.
    w.SetPosition(V(2, 3, 1));
    sphere->GetPosition(&at);
    EXPECT_EQ(2.0f, at.x);
    EXPECT_EQ(3.0f, at.y);
    EXPECT_EQ(1.5f, at.z);
    EXPECT_EQ(1.0f, w.mv3Position.z);
}

TEST_F(SkinAnimatedNPCTest, RootMotionMovesTurnsAndSeeks)
{
    const float dt = 0.1f; // a tenth of the walk: 0.3 ahead, 1638 of turn, 0.05 up
    const struct {
        const char* mpWhat;
        u16 mFacing;
        u16 mDesired;
        int mMode; // 0 translate, 1 move, 2 seek
        // When the rise is not used, the vertical velocity has to survive, so the starting -7 is
        // expected back. When it is used, the velocity becomes 0.05 / 0.1 = 0.5.
        bool mbUseZ;
        float mfX, mfY, mfZ, mfVz;
        u16 mWantFacing;
    } cases[] = {
        {"ahead, height kept", 0, 0, 0, false, 0.3f, 0.0f, 0.0f, -7.0f, 0},
        {"ahead with the rise", 0, 0, 0, true, 0.3f, 0.0f, 0.05f, 0.5f, 0},
        {"turned a quarter", 0x4000, 0, 0, false, 0.0f, 0.3f, 0.0f, -7.0f, 0x4000},
        {"the root yaw adds after the step", 0, 0, 1, false, 0.3f, 0.0f, 0.0f, -7.0f, 1638},
        {"seek already there", 0x2000, 0x2000, 2, false, 0.3f * 0.70710678f, 0.3f * 0.70710678f, 0.0f, -7.0f,
         0x2000},
        {"seek turns toward", 0, 0x4000, 2, false, 0.3f, 0.0f, 0.0f, -7.0f, 1000},
    };
    // A tenth of the quarter turn is 16384 / 10 = 1638 after truncation. AnimMove adds it only
    // after the step, so the character still goes straight along x. AnimMoveSeek turns by at most
    // 10000 x 0.1 = 1000, again after a step taken in the old facing. In the 0x2000 case, 45
    // degrees, the 0.3 ahead splits into about 0.212 on each axis.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        Walker w(*mpSkeleton, -1, *new PhysicsNPC(0.5f));
        w.SetAnimState(Clip("walk"), 0.0f, PM_CYCLIC);
        w.maFacingDirection = c.mFacing;
        w.maDesiredFacingDirection = c.mDesired;
        w.mv3Velocity = V(0, 0, -7);
        // Update has to come first: it advances the clip, and the root motion of that stretch is
        // what the Anim calls then apply.
        w.Update(dt);
        if (c.mMode == 0)
            w.AnimTranslate(dt, c.mbUseZ);
        else if (c.mMode == 1)
            w.AnimMove(dt, c.mbUseZ);
        else
            w.AnimMoveSeek(dt, 10000.0f, 0.0f, c.mbUseZ);
        EXPECT_NEAR(c.mfX, w.mv3Position.x, 1e-4f);
        // A new NPC stands at y = 1, so the expected offset is added to that.
        EXPECT_NEAR(1.0f + c.mfY, w.mv3Position.y, 1e-4f);
        EXPECT_NEAR(c.mfZ, w.mv3Position.z, 1e-4f);
        // The velocity is the distance covered divided by the step: 0.3 / 0.1 = 3 for the walk
        // ahead.
        EXPECT_NEAR(c.mfX / dt, w.mv3Velocity.x, 1e-3f);
        EXPECT_NEAR(c.mfVz, w.mv3Velocity.z, 1e-3f);
        EXPECT_EQ(c.mWantFacing, w.maFacingDirection);
    }
}

TEST_F(SkinAnimatedNPCTest, AStepOfNoTimeLeavesTheVelocity)
{
    Walker w(*mpSkeleton, -1, *new PhysicsNPC(0.5f));
    w.SetAnimState(Clip("walk"), 0.0f, PM_CYCLIC);
    w.mv3Velocity = V(1, 2, 3);
    w.Update(0.1f);
    // The root motion of the earlier update is still applied, so the character moves 0.3. Dividing
    // that by a step of 0 would give no usable velocity, so the old one is kept, z included,
    // although the rise is requested.
    w.AnimTranslate(0.0f, true);
    EXPECT_EQ(1.0f, w.mv3Velocity.x);
    EXPECT_EQ(3.0f, w.mv3Velocity.z);
    EXPECT_NEAR(0.3f, w.mv3Position.x, 1e-4f);
}

// The default disc's medic, skinned, drawn into a world with an intensity block.
class SkinAnimatedNPCDrawTest : public SkinAnimatedNPCTest {
protected:
    void SetUp() override
    {
        SkinAnimatedNPCTest::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        u32 count = 0;
        const glModel* models = glplatLoadModel("characters/medic/medic.glg", &count);
        ASSERT_NE(nullptr, models);
        mModelID = static_cast<int>(models[0].id);
        WorldManager::s_World = &mWorld;
        // The tests compare the attached block by its address, so its contents do not matter here.
        // The ramp 0x1234 is likewise just a value that is easy to recognise in a packet.
        mWorld.m_pIntensityData = glUserAlloc(GLUD_Light, 4, true);
        mWorld.m_ObjectLightRamp = 0x1234;
        mWorld.m_pSpecularData = glUserAlloc(GLUD_Specular, sizeof(u32), true);
        const u32 none = 0;
        std::memcpy(glUserGetData(mWorld.m_pSpecularData), &none, sizeof none);
    }
    void TearDown() override
    {
        // A test may have pointed the world at a light among its own local variables. That light
        // is gone by now, so the pointer is dropped before anything else runs.
        mWorld.m_pShadowLight = nullptr;
        WorldManager::s_World = nullptr;
        DVDSetRoot("data");
        SkinAnimatedNPCTest::TearDown();
    }
    World mWorld{"Level"};
    int mModelID = -1;
};

TEST_F(SkinAnimatedNPCDrawTest, PacketsGetTheIntensityBlockTheObjectRampAndSpecularOnlyWithGloss)
{
    for (bool gloss : {false, true}) {
        SCOPED_TRACE(gloss);
        SkinAnimatedNPC npc(*mpSkeleton, mModelID);
        ASSERT_NE(nullptr, npc.mpSkinMesh);
        // This is a packet of the loaded model itself, not of the posed copy that gets drawn, so
        // changes made here stay until they are undone.
        glModelPacket& source = npc.mpSkinMesh->pModel->packets[0];
        if (gloss) {
            source.state.texconfig |= GLTT_Gloss_bit;
            source.state.texture[GLTT_Gloss] = 7;
        }
        npc.SetAnimState(Clip("still"), 0.0f, PM_CYCLIC);
        npc.Update(0.02f);
        npc.Render();
        ASSERT_NE(nullptr, npc.mpLastModel);
        const glModelPacket& p = npc.mpLastModel->packets[0];
        // The intensity block is attached with or without gloss. Only the specular block depends
        // on the gloss texture bit.
        EXPECT_EQ(mWorld.m_pIntensityData, glUserGet(GLUD_Light, &p));
        EXPECT_EQ(gloss, glUserHasType(GLUD_Specular, &p));
        EXPECT_EQ(0x1234u, p.state.texture[GLTT_BumpLocal]);
        EXPECT_NE(0, p.state.texconfig & GLTT_BumpLocal_bit);
        EXPECT_EQ(0, source.state.texconfig & GLTT_BumpLocal_bit) << "the model itself is left alone";
        // The gloss bit was set on the source model, so it is cleared again before something else
        // draws that model.
        source.state.texconfig &= static_cast<u8>(~GLTT_Gloss_bit);
    }
}

TEST_F(SkinAnimatedNPCDrawTest, ShadowsAreFlattenedCopiesUnderIdentityOrTheGivenWorldMatrix)
{
    LightObject light;
    light.m_worldPosition = V(0, 0, 10); // straight above: the shadow is the model flattened onto the ground
    mWorld.m_pShadowLight = &light;
    SkinAnimatedNPC npc(*mpSkeleton, mModelID);
    npc.SetAnimState(Clip("still"), 0.0f, PM_CYCLIC);
    npc.Update(0.02f);
    // A translation with three different non-zero values makes it plain which matrix a shadow was
    // drawn with.
    npc.mWorldMatrix.SetTranslation(V(5, 6, 7));
    const auto flattenedTranslation = [] {
        const std::vector<const glModelPacket*> packets = ViewPackets(GLV_CoPlanar0);
        EXPECT_EQ(1u, packets.size());
        zkMatrix4 m;
        // With no packet, matrix 0 is read instead of following a pointer that is not there. The
        // size check above has already reported the failure.
        glGetMatrix(packets.empty() ? 0 : packets.back()->state.matrix, m);
        EXPECT_EQ(0.0f, m.m33) << "flat";
        return m.GetTranslation();
    };
    // The posed mesh's own shadow: its packets carry the pose, so the matrix is the identity (not the world's).
    npc.Render();
    zkVector3 t = flattenedTranslation();
    EXPECT_EQ(0.0f, t.x);
    EXPECT_EQ(0.0f, t.y);
    // Drops the packets of the first shadow, so the helper again finds exactly one.
    gl_ViewReset();
    // Another model's shadow under a whole world matrix.
    npc.DrawShadow(npc.mpLastModel, npc.mWorldMatrix);
    t = flattenedTranslation();
    EXPECT_EQ(5.0f, t.x);
    EXPECT_EQ(6.0f, t.y);
    // The world matrix lifts the model to 7, yet the shadow lies at 0: with the light straight
    // above, x and y pass through and the height is flattened away.
    EXPECT_EQ(0.0f, t.z);
}

} // namespace
