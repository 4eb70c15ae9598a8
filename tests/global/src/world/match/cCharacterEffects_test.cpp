// The character's own sound player, eye blinker and speed trail: the 3-D sound request, the sound set-up order,
// the blinker's material checks, the trail's texture and its samples, each fielder following its own points.
#include "global/src/ai/cCharacter.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/Blinker.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/world/BlurManager.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tests/global/src/audio/AudioKitFixture.h"
#include "tests/global/src/world/TrailTestHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace character_test;

// A character over the test skeleton, no body.
struct Bare : cCharacter {
    explicit Bare(const cSHierarchy* skeleton)
        : cCharacter(ZIBBO, nullptr, skeleton, nullptr, nullptr, 1.0f, 0.3f, nullptr, CHARACTER)
    {
    }
};

void ExpectNear(const zkVector3& want, const zkVector3& got, const char* what)
{
    EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
    EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
    EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
}

} // namespace

TEST(CharacterSoundTest, ThreeDSoundsArePlayedByTheCharactersOwnPlayer)
{
    AudioKit kit;
    kit.Start();
    BoundSkeleton skeleton;
    Bare c(skeleton.skeleton);
    ASSERT_NE(nullptr, c.m_pCharacterSFX);
    c.SetPosition(zkVector3{{{1.0f, 2.0f, 0.0f}}});
    {
        // Binding the class's table: the body to follow, then the table.
        ScopedCallTrace trace;
        c.SetSFX(kit.Table({Row("CHARSFX_TURN", kFxLoop), Row("CHARSFX_THROW", kFxLoop)}));
        EXPECT_EQ(1u, zkCallTrace::CountOf("cCharacterSFX::SetSFX"));
        EXPECT_EQ(static_cast<PhysicsObject*>(c.m_pPhysicsCharacter), Audio::cCharacterSFX::Of(&c)->mpPhysObj);
    }

    EXPECT_NE(Audio::GetSndIDError(), c.Play3DSFX(CHARSFX_TURN, VECTORS, 0.8f));
    const SFXEmitter* e = AudioKit::EmitterOf(Audio::cCharacterSFX::Of(&c), CHARSFX_TURN);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(VECTORS, e->posUpdateMethod); // held where the character stood
    ExpectNear(zkVector3{{{1.0f, 2.0f, 0.0f}}}, e->pos.vec, "position");
    EXPECT_TRUE(c.IsTrackingSFX(CHARSFX_TURN));

    // On the body: a one-shot where the body is now, not followed and not tracked.
    const size_t from = AudioKit::LogSize();
    EXPECT_NE(Audio::GetSndIDError(), c.Play3DSFX(CHARSFX_THROW, PHYSOBJ, 1.0f));
    EXPECT_EQ(1u, AudioKit::CountSince(from, AudioKit::Start3D(kFxLoop)));
    EXPECT_EQ(nullptr, AudioKit::EmitterOf(Audio::cCharacterSFX::Of(&c), CHARSFX_THROW));
    EXPECT_FALSE(c.IsTrackingSFX(CHARSFX_THROW));
    kit.Stop();
}

class CharacterBlinkerTest : public ::testing::Test {
protected:
    CharacterBlinkerTest() { GLInventory::Create(); }
    ~CharacterBlinkerTest() override { glInventory->ReleaseLevel(0); }
    // The material list "name" of the materials named.
    static void AddList(const char* name, std::initializer_list<const char*> materials)
    {
        std::vector<GLMaterialEntry> entries;
        for (const char* m : materials)
            entries.push_back({zkStringHash(m), 0, 1});
        GLMaterialList* list = glNewObject<GLMaterialList>();
        list->SetMaterials(static_cast<s32>(entries.size()), entries.data());
        ASSERT_TRUE(glInventory->AddMaterialList(zkStringHash(name), list));
    }
    BoundSkeleton mSkeleton;
};

TEST_F(CharacterBlinkerTest, OnlyAModelWithEyesBlinks)
{
    Bare c(mSkeleton.skeleton);
    {
        zkCapturePrints prints;
        c.InitBlinker("zibbo", 7);
        EXPECT_EQ("Error: zibbo cannot even begin to blink\n", prints.Take());
    }
    EXPECT_EQ(nullptr, c.m_pBlinker);
    AddList("zibbo/zibbo", {"zibbo/zibbo/skin"});
    {
        zkCapturePrints prints;
        c.InitBlinker("zibbo", 7);
        EXPECT_EQ("Error: zibbo cannot even begin to blink (no 'eyes')\n", prints.Take());
    }
    EXPECT_EQ(nullptr, c.m_pBlinker);
    // Without a blinker the updates do nothing.
    c.UpdateBlinking(0.1f);
    c.PerformBlinking(nullptr, nullptr);

    ASSERT_TRUE(glxInitMemory()); // the texture table the eye textures go into
    AddList("gorrik/gorrik", {"gorrik/gorrik/skin", "gorrik/gorrik/eyes"});
    {
        zkCapturePrints prints;
        c.InitBlinker("gorrik", 9); // eyes, but no eye textures
        EXPECT_EQ("Error: gorrik not properly configured for blinking.\n", prints.Take());
    }
    EXPECT_EQ(nullptr, c.m_pBlinker);
    for (const char* name : {"gorrik/gorrik_eye_0", "gorrik/gorrik_eye_1", "gorrik/gorrik_eye_2"}) {
        PlatTexture* t = glx_CreatePlatTexture();
        t->Create(4, 4, GXTex_RGB565, 1, false, false);
        ASSERT_TRUE(glx_AddTex(zkStringHash(name), t));
    }
    c.InitBlinker("gorrik", 9);
    ASSERT_NE(nullptr, c.m_pBlinker);
    EXPECT_EQ(9u, c.m_pBlinker->m_uModel0Hash);
    EXPECT_EQ(zkStringHash("gorrik/gorrik/eyes"), c.m_pBlinker->m_uEyesHash);
    c.UpdateBlinking(0.25f);
    EXPECT_EQ(0.25f, c.m_pBlinker->m_fTime);
    // The rigid model's eyes packet gets the open eyes.
    glModelPacket packets[1] = {};
    glModel model;
    model.id = 9;
    model.numPackets = 1;
    model.packets = packets;
    c.PerformBlinking(nullptr, &model);
    EXPECT_EQ(zkStringHash("gorrik/gorrik_eye_0"), packets[0].state.texture[GLTT_Diffuse]);
}

// Two fielders over the test skeleton, their left "foot" the left hand.
class CharacterTrailTest : public ::testing::Test {
protected:
    CharacterTrailTest()
    {
        LookObliquely();
        for (cFielder& f : mFielders) {
            f.m_pPoseAccumulator = new cPoseAccumulator(mSkeleton.skeleton, true, true);
            f.m_nLeftFootJointIndex = kLeftHand;
        }
    }
    ~CharacterTrailTest() override
    {
        for (cFielder& f : mFielders)
            f.EndBlur();
        BlurManager::Shutdown();
    }
    // Places the fielder at `at` with its left foot and spine at the points given.
    static void Place(cFielder& f, const zkVector3& at, const zkVector3& foot, const zkVector3& spine)
    {
        f.m_v3PrevPosition = f.m_v3Position;
        f.m_v3Position = at;
        f.m_pPoseAccumulator->GetNodeMatrix(kLeftHand)->SetTranslation(foot);
        f.m_pPoseAccumulator->GetNodeMatrix(kSpine)->SetTranslation(spine);
    }
    BoundSkeleton mSkeleton;
    cFielder mFielders[2];
};

TEST_F(CharacterTrailTest, TheStreakIsThePlainOneUnlessTheCaptainsIsLoaded)
{
    cFielder& f = mFielders[0];
    f.InitBlur();
    BlurHandler* first = f.m_pBlurHandler;
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(zkStringLowerHash("global/tonicstreak"), first->m_uTexHashID);
    EXPECT_EQ(0.5f, first->m_fLineWidth);
    EXPECT_EQ(30, first->m_maxPositionEntries);
    EXPECT_TRUE(first->m_bAdditive);
    // A captain whose streak texture is not loaded: the plain one; the trail before fades out.
    CreateTestTeams();
    cFielder captain;
    captain.m_szEffectsName = "zib";
    g_pTeams[0]->m_pPlayers[0] = &captain;
    f.m_pTeam = g_pTeams[0];
    f.InitBlur();
    EXPECT_NE(first, f.m_pBlurHandler);
    EXPECT_TRUE(first->IsDying());
    EXPECT_EQ(0.15f, first->m_fTimeToDie);
    EXPECT_EQ(zkStringLowerHash("global/tonicstreak"), f.m_pBlurHandler->m_uTexHashID);
    BlurHandler* second = f.m_pBlurHandler;
    f.EndBlur();
    EXPECT_EQ(nullptr, f.m_pBlurHandler);
    EXPECT_EQ(0.5f, second->m_fTimeToDie);
    g_pTeams[0]->m_pPlayers[0] = nullptr;
    f.m_pTeam = nullptr;
    DestroyTestTeams();
    // Only fielders trail.
    Bare other(mSkeleton.skeleton);
    other.InitBlur();
    EXPECT_EQ(nullptr, other.m_pBlurHandler);
}

TEST_F(CharacterTrailTest, EachFielderTrailsFromItsOwnPreviousPoint)
{
    cFielder& a = mFielders[0];
    cFielder& b = mFielders[1];
    a.InitBlur();
    b.InitBlur();
    Place(a, {{{1.0f, 0.0f, 0.0f}}}, {{{1.0f, 0.3f, 0.1f}}}, {});
    Place(b, {{{-5.0f, 2.0f, 0.0f}}}, {{{-5.0f, 2.3f, 0.1f}}}, {});
    a.cCharacter::Update(0.02f);
    b.cCharacter::Update(0.02f);
    // The first sample starts from the fielder's own position.
    ExpectLatestStep(*a.m_pBlurHandler, {{{1.0f, 0.3f, 0.1f}}}, {{{0.0f, 0.3f, 0.1f}}}, "a step");
    ExpectLatestStep(*b.m_pBlurHandler, {{{-5.0f, 2.3f, 0.1f}}}, {{{0.0f, 0.3f, 0.1f}}}, "b step");

    Place(a, {{{2.0f, 0.0f, 0.0f}}}, {{{2.0f, 0.3f, 0.2f}}}, {});
    Place(b, {{{-4.0f, 2.0f, 0.0f}}}, {{{-4.5f, 2.3f, 0.1f}}}, {});
    a.cCharacter::Update(0.02f);
    b.cCharacter::Update(0.02f);
    ExpectLatestStep(*a.m_pBlurHandler, {{{2.0f, 0.3f, 0.2f}}}, {{{1.0f, 0.0f, 0.1f}}}, "a second step");
    ExpectLatestStep(*b.m_pBlurHandler, {{{-4.5f, 2.3f, 0.1f}}}, {{{0.5f, 0.0f, 0.0f}}}, "b second step");
    EXPECT_EQ(2, b.m_pBlurHandler->GetNumPairs());

    // With the speed tonic the trail follows the spine along the step just moved.
    a.m_ePowerup = POWERUP_TONIC;
    Place(a, {{{3.5f, 0.5f, 0.0f}}}, {}, {{{3.5f, 0.5f, 1.1f}}});
    a.cCharacter::Update(0.02f);
    ExpectLatestStep(*a.m_pBlurHandler, {{{3.5f, 0.5f, 1.1f}}}, {{{1.5f, 0.5f, 0.0f}}}, "spine step");
    ExpectNear({{{3.5f, 0.5f, 1.1f}}}, a.m_v3PrevTrailPoint, "kept point");

    // A fielder without a trail samples nothing.
    a.EndBlur();
    a.cCharacter::Update(0.02f);
    EXPECT_EQ(nullptr, a.m_pBlurHandler);
}
