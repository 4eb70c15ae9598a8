// The character drawable: angles blended the short way round, visibility and dirt, the blended pose against
// values worked out by hand, the head turned only while the matrices are built, the light, frustum and shadow
// tables, and what reaches the views: effect texturing, dirt, blinking and the shoot-to-score close-up.
#include "global/src/render/DrawableCharacter.h"

#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/EffectsTexturing.h"
#include "global/src/ai/Blinker.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/global/src/gl/glAnim.h"
#include "global/src/world/StadiumCharacters.h"
#include "global/src/world/WorldManager.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tests/global/src/world/TestNPCs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using namespace character_test;


// A skinned mesh of one packet that counts its posings.
class CountingSkin : public GLSkinMesh {
public:
    // The skin points at its own packet and model, and the two texture values differ so that a
    // test can tell which one was replaced.
    CountingSkin()
    {
        mPacket.state.texture[GLTT_Diffuse] = kDiffuse;
        mPacket.state.texture[GLTT_Detail] = kDetail;
        mPacket.state.texconfig = GLTT_Diffuse_bit | GLTT_Detail_bit;
        mPacket.state.texturestate = GL_DEFAULT_TEXTURE_STATE;
        mModel.numPackets = 1;
        mModel.packets = &mPacket;
        pModel = &mModel;
    }
    // Runs before the base class destructor, which therefore no longer sees a pointer to a model
    // that is only a member here.
    ~CountingSkin() override { pModel = nullptr; }
    void ConnectToPose(cPoseAccumulator*) override {}
    void Pose(const cPoseAccumulator&) override { ++mPosed; }
    void PrepareToRender(u32 program, const zkMatrix4*) override { mProgram = program; }
    const zkMatrix4* GetPoseMatrix(u32) override { return nullptr; }
    u32 GetPoseMatrices(GLSkinMeshMatrix*, u32) override { return 0; }
    u32 GetNumPoseMatrices() override { return 0; }
    void SetPoseMatrices(u32, const GLSkinMeshMatrix*) override {}

    static constexpr u32 kDiffuse = 0xD1FF;
    static constexpr u32 kDetail = 0xDE7A;
    int mPosed = 0;
    // Keeps this starting value until PrepareToRender is called, so a test can recognise a skin
    // that was never prepared for drawing.
    u32 mProgram = 0xFFFFFFFFu;
    glModelPacket mPacket;
    glModel mModel;
};

// Wraps each test in a reset of the drawable's static state. The choice of a single character and
// the shoot-to-score lighting belong to the class, not to an instance, and would otherwise leak
// from one test into the next.
class DrawableCharacterTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        DrawableCharacter::RenderAllCharacters();
    }
    void TearDown() override
    {
        DrawableCharacter::RenderAllCharacters();
        DrawableCharacter::sSTSLighting = false;
        GraphicsFixture::TearDown();
    }
    // A character of the test skeleton wearing `skin`.
    std::unique_ptr<BareCharacter> Dressed(CountingSkin& skin)
    {
        auto c = std::make_unique<BareCharacter>(mSkeleton.skeleton);
        // The character only borrows the skin, which lives on the test's stack. A test that calls
        // Dressed has to call Undress before the character is destroyed.
        c->m_pSkinMesh[CharModel_Rigid] = &skin;
        return c;
    }
    static void Undress(cCharacter& c) { c.m_pSkinMesh[CharModel_Rigid] = nullptr; }

    BoundSkeleton mSkeleton;
};

} // namespace

TEST(BlendAngle, GoesTheShortWayRoundAndTruncates)
{
    // Angles are 16 bits to a full turn, so differences wrap at 65536. From 65000 to 500 is 1036
    // steps forward; half of that is 518, giving 65518. The reverse case goes 518 back from 500
    // and wraps to the same angle. 32767 is the largest step that still counts as forward in a
    // signed 16-bit difference.
    const struct {
        u16 a, b;
        f32 t;
        u16 want;
    } cases[] = {
        {65000, 500, 0.5f, 65518}, // through 0, not 32750
        {500, 65000, 0.5f, 65518},
        {0, 100, 0.5f, 50},
        {100, 0, 0.25f, 75},
        {0, 32767, 1.0f, 32767},
        {10, 13, 0.5f, 11}, // 11.5 truncated
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, BlendAngle(c.a, c.b, c.t)) << c.a << " " << c.b << " " << c.t;
}

TEST_F(DrawableCharacterTest, GrabTakesPlaceDirtAndEffectAndBlendKeepsTheEarlierSidesOwnership)
{
    BareCharacter c(mSkeleton.skeleton);
    c.m_v3Position = {1.0f, 2.0f, 0.0f};
    c.m_Dirt = 0.5f;
    DrawableCharacter a, b, out;
    a.Grab(c);
    // 0.5 of 255 is 127.5, cut to 127. The drawn level runs the other way, from 63 for no dirt to
    // 0 for full dirt; 31 fits (255 - 127) * 63 / 255 = 31.6, cut down.
    EXPECT_EQ(127, a.mDirt);
    EXPECT_EQ(31u, DrawableCharacter::DirtLevel(a.mDirt));
    EXPECT_EQ(63u, DrawableCharacter::DirtLevel(0));
    EXPECT_EQ(0u, DrawableCharacter::DirtLevel(255));
    EXPECT_EQ(fxGetTexturing(eFXTex_Nothing), a.mEffectsTexturing) << "no effect grabs the nothing record";
    ASSERT_NE(nullptr, a.mPoseAccumulator);
    EXPECT_NE(c.m_pPoseAccumulator, a.mPoseAccumulator) << "a copy, not the character's own";

    c.m_v3Position = {3.0f, 2.0f, 0.0f};
    c.m_Dirt = 0.0f;
    b.Grab(c);
    // Set after Grab, on one side only, so that the blend meets one visible and one invisible
    // step.
    b.mVisible = false;
    const f32 blend[3] = {0.25f, 0.0f, 0.0f};
    out.Blend(blend, a, b);
    EXPECT_FALSE(out.mVisible) << "visible and invisible blend invisible";
    // A quarter of the way from 1 to 3.
    EXPECT_FLOAT_EQ(1.5f, out.mPosition.x);
    // The dirt is taken from the earlier step and not mixed: a quarter of the way from 127 to 0
    // would be about 95.
    EXPECT_EQ(127, out.mDirt);
    EXPECT_EQ(&c, out.mCharacter);
    EXPECT_EQ(nullptr, out.mPoseTree);
}

TEST_F(DrawableCharacterTest, ABlendedPoseIsTheWeightedMeanOfBothPoses)
{
    BareCharacter ca(mSkeleton.skeleton), cb(mSkeleton.skeleton);
    cPoseAccumulator& pa = *ca.m_pPoseAccumulator;
    cPoseAccumulator& pb = *cb.m_pPoseAccumulator;
    // Both accumulators are cleared first, so only the channels set below hold anything. The scale
    // check at the end relies on this.
    pa.InitAccumulators();
    pb.InitAccumulators();
    zkQuaternion qa = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    zkQuaternion qb;
    zkMakeQuat(qb, zkVector3{{{1.0f, 0.0f, 0.0f}}}, 1.0f);
    const zkVector3 ta = {{{1.0f, 0.0f, 0.0f}}}, tb = {{{3.0f, 4.0f, 0.0f}}};
    // The angle goes from 0x1000 to 0x3000; a quarter of that 0x2000 is 0x800, hence the expected
    // 0x1800.
    pa.BlendRotAroundZ(kRoot, 0x1000, 1.0f);
    pb.BlendRotAroundZ(kRoot, 0x3000, 1.0f);
    pa.BlendRot(kSpine, &qa, 1.0f, false);
    pb.BlendRot(kSpine, &qb, 1.0f, false);
    pa.BlendTrans(kRoot, &ta, 1.0f, false);
    pb.BlendTrans(kRoot, &tb, 1.0f, false);
    // The weights mix as 0.75 * 0.2 + 0.25 * 0.6 = 0.3.
    pa.AddMorphWeight(3, 0.2f);
    pb.AddMorphWeight(3, 0.6f);
    DrawableCharacter a, b, out;
    // Grab copies the pose, so every channel has to be set before this point; later changes to the
    // characters would not reach the drawables.
    a.Grab(ca);
    b.Grab(cb);
    const f32 blend[3] = {0.25f, 0.0f, 0.0f};
    out.Blend(blend, a, b);
    ASSERT_NE(nullptr, out.mPoseAccumulator);
    const cPoseAccumulator& p = *out.mPoseAccumulator;
    EXPECT_EQ(0x1800, p.GetRotAccum(kRoot).uZAngle);
    // Both sides carry full weight, so the blended channel must do so too and not be scaled down
    // by the blend factor.
    EXPECT_FLOAT_EQ(1.0f, p.GetRotAccum(kRoot).fZWeight);
    zkQuaternion want;
    zkQuatNLerp(want, qa, qb, 0.25f);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(want.e[k], p.GetRotAccum(kSpine).q.e[k], 1e-5f) << k;
    // The root moves from (1, 0) towards (3, 4), and a quarter of the way is (1.5, 1).
    EXPECT_FLOAT_EQ(1.5f, p.GetTransAccum(kRoot).v.x);
    EXPECT_FLOAT_EQ(1.0f, p.GetTransAccum(kRoot).v.y);
    EXPECT_NEAR(0.3f, p.GetMorphWeight(3), 1e-6f);
    // Channels neither side set stay unset rather than pulling the bone to the origin.
    EXPECT_TRUE(p.GetScaleAccum(kRoot).bEmpty);
}

TEST_F(DrawableCharacterTest, TheHeadTurnsOnlyWhileTheDrawablesMatricesAreBuilt)
{
    BareCharacter c(mSkeleton.skeleton);
    DrawableCharacter d;
    d.Grab(c);
    d.BuildNodeMatrices();
    // Copied by value, because the pointer leads into the accumulator that the next build fills
    // again.
    const zkMatrix4 straight = *d.mPoseAccumulator->GetNodeMatrix(kHead);
    // An eighth of a turn, on the scale where 0x4000 is a quarter. The check adds the changes of
    // two diagonal entries, so it does not matter how the turn is shared between them.
    d.mHeadSpin = 0x2000;
    d.BuildNodeMatrices();
    const zkMatrix4 turned = *d.mPoseAccumulator->GetNodeMatrix(kHead);
    EXPECT_GT(std::fabs(turned.m22 - straight.m22) + std::fabs(turned.m33 - straight.m33), 0.1f);

    // Built again by anyone else, the head is not turned: the callback was taken off.
    zkMatrix4 world;
    // The same position with no yaw gives the plain build's placement, so any difference in the
    // head entries could only come from a turn that was still applied.
    zkMakeRotationMatrixZ(world, 0.0f);
    world.SetTranslation(d.mPosition);
    d.mPoseAccumulator->BuildNodeMatrices(world);
    EXPECT_NEAR(straight.m22, d.mPoseAccumulator->GetNodeMatrix(kHead)->m22, 1e-5f);
    EXPECT_NEAR(straight.m33, d.mPoseAccumulator->GetNodeMatrix(kHead)->m33, 1e-5f);

    // The villain keeps the untracked head matrix.
    std::unique_ptr<NPCManager> npcs(MakeTestNPCManager());
    Vorgath& villain = *npcs->GetVorgath();
    cPoseAccumulator* own = villain.mpPoseAccumulator;
    villain.mpPoseAccumulator = new cPoseAccumulator(*c.m_pPoseAccumulator);
    villain.mnHeadJointIndex = kHead;
    DrawableCharacter v;
    v.Grab(&villain);
    EXPECT_EQ(&villain, v.mVorgath);
    v.mHeadSpin = 0x2000;
    v.BuildNodeMatrices();
    // The villain records the head as it was before the spin, while the drawable's node matrix
    // holds the turned one. Both come from the same build, so the record has to be made ahead of
    // the turn.
    EXPECT_NEAR(straight.m22, villain.mLastHeadMatrix.m22, 1e-5f);
    EXPECT_FLOAT_EQ(turned.m22, v.mPoseAccumulator->GetNodeMatrix(kHead)->m22);
    delete villain.mpPoseAccumulator;
    villain.mpPoseAccumulator = own;
}

TEST_F(DrawableCharacterTest, AnAbsentOrHiddenHazardGrabsInvisibleAndDrawsNothing)
{
    ScopedCallTrace trace;
    DrawableCharacter d;
    d.Grab(nullptr);
    EXPECT_FALSE(d.mVisible);
    std::unique_ptr<NPCManager> npcs(MakeTestNPCManager());
    Snapjaw& biter = *npcs->GetSnapjaw();
    biter.mbIsVisible = false;
    d.Grab(&biter);
    EXPECT_FALSE(d.mVisible);
    EXPECT_EQ(nullptr, d.mVorgath);
    // Called although the grab came out invisible; the call trace then shows that the NPC's draw
    // routine was not reached.
    d.Render(biter);
    EXPECT_EQ(0u, zkCallTrace::CountOf("SkinAnimatedNPC::RenderFromReplay"));
}

TEST_F(DrawableCharacterTest, TheLightIsChosenByTextureLightingShootToScoreAndCutScene)
{
    World world;
    // Builds a light block in the layout ChooseLight works on: a u32 count of one, followed by a
    // single light record. The copies go through memcpy because the block's data is raw bytes.
    auto block = [](f32 x) {
        GLUserBlock* b = glUserAlloc(GLUD_Light, sizeof(u32) + sizeof(GLLightUserData), false);
        const u32 one = 1;
        GLLightUserData r{};
        r.worldPosition[0] = x;
        std::memcpy(glUserGetData(b), &one, sizeof(one));
        std::memcpy(static_cast<u8*>(glUserGetData(b)) + sizeof(u32), &r, sizeof(r));
        return b;
    };
    world.m_pIntensityData = block(1.0f);
    world.m_pLightData = block(2.0f);
    world.m_pSTSIntensity = block(3.0f);
    world.m_pPlayerNISLightData = block(4.0f);
    // Two different ramps, so each case checks that the ramp is picked along with its block: 22
    // goes only with the shoot-to-score light.
    world.m_PlayerLightRamp = 11;
    world.m_STSLightRamp = 22;
    const struct {
        bool textureLighting, sts, cutscene;
        GLUserBlock* block;
        u32 ramp;
    } cases[] = {
        {true, false, false, world.m_pIntensityData, 11},
        {false, false, false, world.m_pLightData, 11},
        {true, true, false, world.m_pSTSIntensity, 22},
        {true, true, true, world.m_pSTSIntensity, 22}, // the shot's look wins over the cut-scene's
        {false, true, false, world.m_pLightData, 11},  // the shot's look needs texture lighting
        {true, false, true, world.m_pPlayerNISLightData, 11},
    };
    for (const auto& c : cases) {
        // Both switches are global, so every case sets both, and they are put back after the loop
        // for the direction checks below.
        g_bCharacterTextureLighting = c.textureLighting;
        DrawableCharacter::sSTSLighting = c.sts;
        const CharacterLight light = DrawableCharacter::ChooseLight(&world, c.cutscene, 0);
        EXPECT_EQ(c.block, light.mpBlock) << c.textureLighting << c.sts << c.cutscene;
        EXPECT_EQ(c.ramp, light.mRamp) << c.textureLighting << c.sts << c.cutscene;
    }
    g_bCharacterTextureLighting = true;
    DrawableCharacter::sSTSLighting = false;
    EXPECT_EQ(nullptr, DrawableCharacter::ChooseLight(nullptr, false, 0).mpBlock) << "no world, no light";

    // The cut-scene light points against L (+x turned 0.55 about y, then -0.7 about z), turned by the yaw.
    auto direction = [&](u16 yaw) {
        // The returned light is ignored; the call matters because it writes the direction into the
        // world's cut-scene block, which is then read back from behind the count.
        DrawableCharacter::ChooseLight(&world, true, yaw);
        GLLightUserData r;
        std::memcpy(&r, static_cast<u8*>(glUserGetData(world.m_pPlayerNISLightData)) + sizeof(u32), sizeof(r));
        return zkVector3{{{r.worldPosition[0], r.worldPosition[1], r.worldPosition[2]}}};
    };
    // Worked out, L is about (0.652, -0.549, -0.523), so the unturned light must read (-0.652,
    // 0.549, 0.523). The quarter turn below makes that (-0.549, -0.652, 0.523), leaving the height
    // unchanged.
    const f32 lx = std::cos(0.55f) * std::cos(-0.7f), ly = std::cos(0.55f) * std::sin(-0.7f), lz = -std::sin(0.55f);
    const zkVector3 still = direction(0);
    EXPECT_NEAR(-lx, still.x, 1e-3f);
    EXPECT_NEAR(-ly, still.y, 1e-3f);
    EXPECT_NEAR(-lz, still.z, 1e-3f);
    const zkVector3 turned = direction(0x4000); // a quarter turn: (x, y) becomes (-y, x)
    EXPECT_NEAR(ly, turned.x, 1e-3f);
    EXPECT_NEAR(-lx, turned.y, 1e-3f);
    EXPECT_NEAR(-lz, turned.z, 1e-3f);
}

TEST(DrawableCharacterTables, FrustumRadiusAndShadowScaleByClass)
{
    // The results are table constants with no arithmetic on them, so they are compared exactly.
    // Class 2 is the one row here with a wider frustum radius, 4 instead of 2.5.
    const struct {
        s32 cls;
        f32 frustum, radius, height, scalar;
    } cases[] = {
        {0, 2.5f, 1.5f, 1.0f, 1.0f},      {1, 2.5f, 1.75f, 1.25f, 1.25f}, {2, 4.0f, 2.8f, 1.25f, 2.0f},
        {9, 2.5f, 2.0f, 1.25f, 1.5f},     {12, 2.5f, 1.75f, 1.25f, 1.25f}, {13, 2.5f, 1.75f, 1.25f, 1.25f},
        {20, 2.5f, 1.75f, 1.25f, 1.25f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.frustum, DrawableCharacter::FrustumRadius(c.cls)) << c.cls;
        const CharacterShadowScale& s = DrawableCharacter::ShadowScale(c.cls);
        EXPECT_EQ(c.radius, s.mRadius) << c.cls;
        EXPECT_EQ(c.height, s.mHeight) << c.cls;
        EXPECT_EQ(c.scalar, s.mScalar) << c.cls;
    }
}

TEST_F(DrawableCharacterTest, EffectTexturingDirtAndBlinkingReachTheAttachedModel)
{
    ScopedCallTrace trace;
    CountingSkin skin;
    auto c = Dressed(skin);
    c->m_Dirt = 0.5f;
    // The additive blend in this record must have no effect: without a texture the packet keeps
    // its own diffuse texture and stays unblended.
    const EffectsTexturing none = {0xFFFFFFFFu, GLB_Additive, false, true};
    const EffectsTexturing fire = {0xF12Eu, GLB_Additive, false, false};
    const struct {
        const EffectsTexturing* fx;
        u32 diffuse;
        u32 blend;
        u32 level;
    } cases[] = {
        {&none, CountingSkin::kDiffuse, GLB_None, 31}, // no texture: as without effect, dirt shown
        {&fire, 0xF12Eu, GLB_Additive, 63},
    };
    for (const auto& k : cases) {
        // Empties the views, so that each round finds just its own packet.
        gl_ViewStartup();
        // Has to be set before Grab, which is where the drawable picks up the effect.
        c->m_pEffectsTexturing = k.fx;
        DrawableCharacter d;
        d.Grab(*c);
        d.Render(*c);
        const std::vector<const glModelPacket*> packets = ViewPackets(GLV_Characters);
        ASSERT_EQ(1u, packets.size());
        EXPECT_EQ(k.diffuse, packets[0]->state.texture[GLTT_Diffuse]);
        EXPECT_EQ(k.blend, glGetRasterState(packets[0]->state.raster, GLS_AlphaBlend));
        EXPECT_EQ(k.level, glGetTextureState(packets[0]->state.texturestate, GLTS_DiffuseLevel));
        EXPECT_EQ(glGetProgram("3d pointlit dirt"), skin.mProgram);
    }
    // The blinker puts its eye texture on the eyes packets, over the effect's.
    GLMaterialList eyes;
    const GLMaterialEntry entry = {0xE7E5u, 0, 1};
    eyes.SetMaterials(1, &entry);
    // The textures are registered under the hashes of their names before the Blinker is built, so
    // that it can find them; IsValid then confirms that it did.
    for (const char* name : {"eyes/eyes_eye_0", "eyes/eyes_eye_1", "eyes/eyes_eye_2"}) {
        PlatTexture* t = glx_CreatePlatTexture();
        t->Create(4, 4, GXTex_RGB565, 1, false, false);
        ASSERT_TRUE(glx_AddTex(glHash(name), t));
    }
    // The model id and material id match the eye material to the skin's only packet, which makes
    // that packet the eyes.
    c->m_pBlinker = new Blinker("eyes", skin.mModel.id, &eyes, nullptr, entry.materialID);
    ASSERT_TRUE(c->m_pBlinker->IsValid());
    gl_ViewStartup();
    DrawableCharacter d;
    d.Grab(*c);
    d.Render(*c);
    const std::vector<const glModelPacket*> packets = ViewPackets(GLV_Characters);
    ASSERT_EQ(1u, packets.size());
    // The character still wears the fire effect from the last round, so this also shows that the
    // eye texture replaces 0xF12E.
    EXPECT_EQ(glHash("eyes/eyes_eye_0"), packets[0]->state.texture[GLTT_Diffuse]);
    Undress(*c);
}

TEST_F(DrawableCharacterTest, TheCloseUpPosesEveryCharacterAndAttachesOnlyItsOwn)
{
    // Declared before the characters, so the skins outlive everything that points at them.
    CountingSkin skins[10];
    std::vector<std::unique_ptr<BareCharacter>> characters;
    DrawableCharacter drawables[10];
    for (int i = 0; i < 10; ++i) {
        characters.push_back(Dressed(skins[i]));
        drawables[i].Grab(*characters.back());
    }
    // The choice is static and applies to all drawables until RenderAllCharacters lifts it, which
    // TearDown does.
    DrawableCharacter::RenderOnlyOneCharacter(*characters[4]);
    for (int i = 0; i < 10; ++i)
        drawables[i].Render(*characters[static_cast<size_t>(i)]);
    EXPECT_EQ(1u, ViewPackets(GLV_Characters).size());
    for (const CountingSkin& s : skins)
        EXPECT_EQ(1, s.mPosed);
    EXPECT_EQ(0xFFFFFFFFu, skins[3].mProgram) << "not prepared: never sent";
    EXPECT_NE(0xFFFFFFFFu, skins[4].mProgram);
    for (auto& c : characters)
        Undress(*c);
}

namespace {

// A pose of the test skeleton: the root at the origin, every bone unturned.
class StillPose : public cPoseNode {
public:
    // Only the root gets a translation. The other bones receive just an identity rotation, so
    // their offsets come from the skeleton and the expected positions can be added up by hand.
    void Evaluate(s32 node, f32 w, cPoseAccumulator* acc) const override
    {
        const zkVector3 zero = {};
        if (node == kRoot)
            acc->BlendTrans(node, &zero, w, false);
        acc->BlendRotIdentity(node, w);
    }
    void Evaluate(f32 w, cPoseAccumulator* acc) const override
    {
        for (s32 n = 0; n < acc->GetNumNodes(); ++n)
            Evaluate(n, w, acc);
    }
    cPoseNode* Update(f32) override { return this; }
    ePoseNodeType GetType() const override { return static_cast<ePoseNodeType>(0); }
    // The root motion queries leave their outputs untouched, so the place and facing in the test
    // come from the arguments of EvaluateFrom.
    void BlendRootTrans(zkVector3*, f32, f32*) const override {}
    void BlendRootRot(u16*, f32, f32*) const override {}
};

} // namespace

TEST_F(DrawableCharacterTest, ACutScenePosePutsTheBallOnThePlayersBallJoint)
{
    cPlayer player;
    player.m_pPoseAccumulator = new cPoseAccumulator(mSkeleton.skeleton, true, true);
    player.m_nBip01JointIndex = kRoot;
    player.m_nHeadJointIndex = kHead;
    player.m_nBallJointIndex = kRightHand;
    player.m_eClassType = PLAYER;
    // The velocity, like the head spin below, starts non-zero so that the zeros afterwards prove
    // EvaluateFrom cleared them.
    player.m_v3Velocity = {1.0f, 0.0f, 0.0f};
    DrawableCharacter d;
    d.Grab(player);
    d.mHeadSpin = 0x1000;
    const StillPose pose;
    // Places the pose at (5, 6, 0) with a quarter turn, which swings the right hand onto +x: 5 +
    // 0.3 = 5.3, y stays 6, and the height is 1.1 + 0.2 = 1.3.
    d.EvaluateFrom(pose, zkVector3{{{5.0f, 6.0f, 0.0f}}}, 0x4000);
    EXPECT_EQ(0.0f, d.mVelocity.x);
    EXPECT_EQ(0, d.mHeadSpin);
    EXPECT_EQ(fxGetTexturing(eFXTex_Nothing), d.mEffectsTexturing);
    // Spine 1.1 up, the right hand 0.3 to the right and 0.2 up: turned a quarter, (0.3, 0, 1.3) from the feet.
    EXPECT_NEAR(5.0f, d.mBip01Position.x, 1e-5f);
    EXPECT_NEAR(1.6f, d.mHeadPosition.z, 1e-5f);
    const zkVector3 ball = d.GetBallPosition();
    EXPECT_NEAR(5.3f, ball.x, 1e-4f);
    EXPECT_NEAR(6.0f, ball.y, 1e-4f);
    EXPECT_NEAR(1.3f, ball.z, 1e-4f);
    const zkQuaternion q = d.GetBallOrientation();
    // A quarter turn about z has the quaternion z component sin(45 degrees) = 0.707. The sign is
    // dropped because q and -q describe the same rotation.
    EXPECT_NEAR(std::sqrt(0.5f), std::fabs(q.z), 1e-4f) << "turned with the player";

    RenderSnapshot snapshot;
    // The snapshot's ball takes both its place and its turn from the posed player, so it must
    // repeat the joint values just checked.
    snapshot.mBall.EvaluateFrom(d);
    EXPECT_NEAR(5.3f, snapshot.mBall.mPosition.x, 1e-4f);
    EXPECT_NEAR(std::sqrt(0.5f), std::fabs(snapshot.mBall.mOrientation.z), 1e-4f);

    // A source that is no player holds no ball: the ball goes to its feet.
    BareCharacter c(mSkeleton.skeleton);
    DrawableCharacter other;
    other.Grab(c);
    EXPECT_EQ(c.m_v3Position.x, other.GetBallPosition().x);
}
