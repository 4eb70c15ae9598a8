// The scene drawables as the views receive them: translucency, the choice of view, programs, light and specular
// data, the ball's discs, Fresnel alpha, the planar shadow, the per-draw hook, and the model's box.
#include "global/src/render/DrawableObject.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"
#include "global/src/world/WorldAnimController.h"
#include "global/src/world/WorldManager.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/render/RenderTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// With this creation bit set, the drawable honours m_translucency; with the creation flags at 0
// the value is ignored, even when it is 0.
constexpr u32 kTranslucent = 0x1000;
// The three ramps are distinct marker values, so a packet's bump-local texture alone tells which
// ramp the drawable picked.
constexpr u32 kWorldRamp = 0x1111u;
constexpr u32 kObjectRamp = 0x2222u;
constexpr u32 kPlayerRamp = 0x3333u;

// The views a model drawable may draw into.
const eGLView kViews[] = {GLV_Shadowed, GLV_Unshadowed, GLV_Skybox, GLV_Particles, GLV_CameraSpace,
                          GLV_CoPlanar, GLV_CoPlanar0};

// Sums the packets over kViews, so a total of 0 or 1 also rules out strays in the other listed
// views. GLV_WorldShadowed is not in the list, so the skinned drawable has to be checked in that
// view directly.
size_t AllPackets()
{
    size_t n = 0;
    for (eGLView v : kViews)
        n += ViewPackets(v).size();
    return n;
}

// Reads the float at the start of the packet's translucency block. A packet without such a block
// gives -1, which lies outside the 0 to 1 range and so cannot pass for a real opacity.
f32 Translucency(const glModelPacket& p)
{
    f32 v = -1.0f;
    if (GLUserBlock* b = glUserGet(GLUD_Translucent, &p))
        std::memcpy(&v, glUserGetData(b), sizeof(v));
    return v;
}

// The packet state holds a matrix handle, not the matrix, so the values are looked up here, after
// the draw has set them.
zkMatrix4 MatrixOf(const glModelPacket& p)
{
    zkMatrix4 m;
    glGetMatrix(p.state.matrix, m);
    return m;
}

class DrawableTest : public RenderFixture {
protected:
    // Builds one lit world with a shadow light and one drawable standing in it. Tests change
    // single fields from this state, so each of them starts from a visible-by-default, fully
    // placed object on the ground plane.
    void SetUp() override
    {
        RenderFixture::SetUp();
        mWorld.m_WorldLightRamp = kWorldRamp;
        mWorld.m_ObjectLightRamp = kObjectRamp;
        mWorld.m_PlayerLightRamp = kPlayerRamp;
        // The contents of this block are not filled in, because the tests compare its address: a
        // lit packet must carry this very block, not a copy of it.
        mWorld.m_pIntensityData = glUserAlloc(GLUD_Light, sizeof(u32), false);
        // The height of 4 divides the other two coordinates in the planar shadow's slopes: -2/4 =
        // -0.5 in x and -1/4 = -0.25 in y.
        mLight.m_worldPosition.Set(2.0f, 1.0f, 4.0f);
        mWorld.m_pShadowLight = &mLight;
        // The current world is a static pointer, so the earlier value is kept and put back in
        // TearDown; otherwise it would point at a destroyed fixture.
        mSaved = WorldManager::s_World;
        WorldManager::s_World = &mWorld;
        mDrawable.m_pModel = mModel.Model();
        mDrawable.m_pWorldContext = &mWorld;
        mDrawable.m_matWorld.SetTranslation(zkVector3{{{3.0f, 4.0f, 0.0f}}});
    }
    void TearDown() override
    {
        WorldManager::s_World = mSaved;
        // This switch is static and the disc test leaves it on, so it is cleared here for the
        // tests that follow.
        DrawableModel::sbBallShadowDisabled = false;
        RenderFixture::TearDown();
    }

    World mWorld;
    LightObject mLight;
    World* mSaved = nullptr;
    RenderTestModel mModel;
    DrawableModel mDrawable;
};

TEST_F(DrawableTest, TranslucencyZeroDrawsNothingAndOneAttachesNoBlock)
{
    // The model's hash is what marks it as the ball and brings in the two discs; the drawable
    // itself is an ordinary DrawableModel.
    RenderTestModel ball(1, zkStringHash("gameplay/ball"));
    mDrawable.m_pModel = ball.Model();
    mDrawable.m_bRenderPlanarShadow = true;
    mDrawable.m_uObjectCreationFlags = kTranslucent;
    // At zero the whole draw is skipped, discs and planar shadow included. Nothing reaches the
    // views, so the next draw needs no reset before its packets are counted.
    mDrawable.m_translucency = 0.0f;
    mDrawable.Draw();
    EXPECT_EQ(0u, AllPackets()) << "no model, no discs, no planar shadow";

    mDrawable.m_translucency = 1.0f;
    mDrawable.Draw();
    ASSERT_EQ(1u, ViewPackets(GLV_Shadowed).size());
    EXPECT_FALSE(glUserHasType(GLUD_Translucent, ViewPackets(GLV_Shadowed)[0]));
    EXPECT_EQ(2u, ViewPackets(GLV_Unshadowed).size()) << "the ball's two discs";
    ASSERT_EQ(1u, ViewPackets(GLV_CoPlanar).size());
    // The planar shadow has an opacity of its own, 0.3 by default, so it carries a translucency
    // block even when the object is fully opaque and has none.
    EXPECT_FLOAT_EQ(0.3f, Translucency(*ViewPackets(GLV_CoPlanar)[0]));

    gl_ViewReset();
    // The two opacities multiply: 0.5 for the object times 0.3 for the shadow gives the 0.15
    // expected below.
    mDrawable.m_translucency = 0.5f;
    mDrawable.Draw();
    ASSERT_EQ(1u, ViewPackets(GLV_Shadowed).size());
    EXPECT_FLOAT_EQ(0.5f, Translucency(*ViewPackets(GLV_Shadowed)[0]));
    EXPECT_FLOAT_EQ(0.15f, Translucency(*ViewPackets(GLV_CoPlanar)[0])) << "the shadow fades with the object";
    // An object without translucency bits ignores the value.
    gl_ViewReset();
    mDrawable.m_uObjectCreationFlags = 0;
    mDrawable.m_translucency = 0.0f;
    mDrawable.Draw();
    ASSERT_EQ(1u, ViewPackets(GLV_Shadowed).size());
    EXPECT_FALSE(glUserHasType(GLUD_Translucent, ViewPackets(GLV_Shadowed)[0]));
}

TEST_F(DrawableTest, ViewFollowsTheFlagsLaterTestsWinningAndCameraSpaceOverAll)
{
    // Each row adds a condition that must beat the ones before it: unshadowed over the default,
    // skybox over unshadowed, particles over skybox, and camera space over all of them.
    const struct {
        u32 objectFlags, creationFlags;
        eGLView view;
    } cases[] = {
        {eOF_VISIBLE, 0, GLV_Shadowed},
        {eOF_VISIBLE, eOC_UNSHADOWED, GLV_Unshadowed},
        {eOF_VISIBLE, eOC_UNSHADOWED | eOC_SKYBOX, GLV_Skybox},
        {eOF_PARTICLE_VIEW, eOC_SKYBOX, GLV_Particles},
        {eOF_PARTICLE_VIEW | eOF_CAMERA_SPACE, eOC_SKYBOX | eOC_UNSHADOWED, GLV_CameraSpace},
    };
    for (const auto& c : cases) {
        gl_ViewReset();
        mDrawable.m_uObjectFlags = c.objectFlags;
        mDrawable.m_uObjectCreationFlags = c.creationFlags;
        mDrawable.Draw();
        EXPECT_EQ(1u, ViewPackets(c.view).size()) << c.view;
        // The total is checked as well as the chosen view, so that a packet drawn into two views
        // would be noticed.
        EXPECT_EQ(1u, AllPackets()) << c.view;
    }
}

TEST_F(DrawableTest, LitPacketsTakeTheWorldsLightAndRampUnlessTheyHaveTheirOwn)
{
    // This packet already declares a bump-local map with a texture of its own. The drawable must
    // leave 0x7777 in place and still attach the world's light.
    mModel.Packet().state.texconfig = GLTT_Diffuse_bit | GLTT_BumpLocal_bit;
    mModel.Packet().state.texture[GLTT_BumpLocal] = 0x7777u;
    RenderTestModel ball(1, zkStringHash("gameplay/ball"));
    DrawableModel ballDrawable;
    ballDrawable.m_pModel = ball.Model();
    ballDrawable.m_pWorldContext = &mWorld;
    // The ball takes the player ramp even when it is dynamic, which would otherwise select the
    // object ramp. eOC_NO_LIGHT drops the light block and the ramp but keeps the crowd variant of
    // the program; 0xFFFFFFFF is the texture slot left unset.
    const struct {
        DrawableModel* drawable;
        u32 objectFlags, creationFlags;
        u32 program, ramp;
        bool light;
    } cases[] = {
        {&mDrawable, eOF_VISIBLE, 0, glGetProgram("3d pointlit"), 0x7777u, true}, // its own ramp kept
        {&ballDrawable, eOF_VISIBLE, 0, glGetProgram("3d pointlit"), kPlayerRamp, true},
        {&ballDrawable, eOF_VISIBLE | eOF_DYNAMIC, eOC_CROWD, glGetProgram("3d crowd lit"), kPlayerRamp, true},
        {&ballDrawable, eOF_VISIBLE, eOC_NO_LIGHT | eOC_CROWD, glGetProgram("3d crowd"), 0xFFFFFFFFu, false},
        {&ballDrawable, eOF_VISIBLE, eOC_NO_LIGHT, glGetProgram("3d unlit"), 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        gl_ViewReset();
        c.drawable->m_uObjectFlags = c.objectFlags;
        c.drawable->m_uObjectCreationFlags = c.creationFlags;
        c.drawable->Draw();
        // The ball's discs go to GLV_Unshadowed, so the model's own packet is the single one in
        // this view.
        ASSERT_EQ(1u, ViewPackets(GLV_Shadowed).size());
        const glModelPacket& p = *ViewPackets(GLV_Shadowed)[0];
        EXPECT_EQ(c.program, p.state.program);
        EXPECT_EQ(c.ramp, p.state.texture[GLTT_BumpLocal]);
        // A pointer comparison: a lit packet shares the world's block, and an unlit one must have
        // no light block at all.
        EXPECT_EQ(c.light ? mWorld.m_pIntensityData : nullptr, glUserGet(GLUD_Light, &p));
    }
    // The scenery's and the moving objects' ramps; no world light: unlit.
    RenderTestModel plain;
    mDrawable.m_pModel = plain.Model();
    // With neither the ball's hash nor a ramp of its own, the packet's ramp depends on
    // eOF_DYNAMIC: clear gives the world ramp, set gives the object ramp.
    for (const u32 flags : {0u, static_cast<u32>(eOF_DYNAMIC)}) {
        gl_ViewReset();
        mDrawable.m_uObjectFlags = eOF_VISIBLE | flags;
        mDrawable.m_uObjectCreationFlags = 0;
        mDrawable.Draw();
        EXPECT_EQ(flags != 0 ? kObjectRamp : kWorldRamp, ViewPackets(GLV_Shadowed)[0]->state.texture[GLTT_BumpLocal]);
    }
    gl_ViewReset();
    // Without a light table the draw falls back to the unlit program and leaves the bump-local bit
    // clear, although no creation flag asked for that.
    mWorld.m_pIntensityData = nullptr;
    mDrawable.Draw();
    EXPECT_EQ(glGetProgram("3d unlit"), ViewPackets(GLV_Shadowed)[0]->state.program);
    EXPECT_EQ(0, ViewPackets(GLV_Shadowed)[0]->state.texconfig & GLTT_BumpLocal_bit);
    // The model keeps its own state: every change was made on the frame copy.
    EXPECT_EQ(0xFFFFFFFFu, plain.Packet().state.program);
    // A light block left on the model's packet would carry over into later draws, including those
    // made for another world.
    EXPECT_EQ(nullptr, plain.Packet().userData);
}

TEST_F(DrawableTest, ShinyGlossPacketsGetSpecularOnlyWhileTheWorldHasSome)
{
    mModel.Packet().state.texconfig = GLTT_Diffuse_bit | GLTT_Gloss_bit;
    // The gloss and the gloss map bit are both in place before the first draw, so the missing
    // world data alone explains why no specular block is attached.
    mModel.SetGloss(63);
    mDrawable.m_uObjectCreationFlags = eOC_SHINY;
    mDrawable.Draw();
    EXPECT_FALSE(glUserHasType(GLUD_Specular, ViewPackets(GLV_Shadowed)[0]));

    // The block is laid out as a u32 followed by the records, here a 1 and then one record. Both
    // parts are copied in as bytes at their offsets.
    GLUserBlock* spec = glUserAlloc(GLUD_Specular, sizeof(u32) + sizeof(GLSpecularUserData), false);
    const u32 one = 1;
    const GLSpecularUserData rec = {{0, 0, -1}, {1, 1, 1, 1}, 1.0f, 64.0f};
    std::memcpy(glUserGetData(spec), &one, sizeof(one));
    std::memcpy(static_cast<u8*>(glUserGetData(spec)) + sizeof(one), &rec, sizeof(rec));
    mWorld.m_pSpecularData = spec;
    gl_ViewReset();
    mDrawable.Draw();
    GLUserBlock* got = glUserGet(GLUD_Specular, ViewPackets(GLV_Shadowed)[0]);
    ASSERT_NE(nullptr, got);
    GLSpecularUserData out;
    // The leading u32 is skipped to reach the first record of the attached block.
    std::memcpy(&out, static_cast<u8*>(glUserGetData(got)) + sizeof(u32), sizeof(out));
    // The world's record holds an exponent of 64 while the packet's holds 8, so the value is set
    // for the packet's gloss and not passed through from the world.
    EXPECT_FLOAT_EQ(8.0f, out.exponent) << "full gloss: the sharpest highlight";
    // A packet without the gloss map gets none.
    gl_ViewReset();
    mModel.Packet().state.texconfig = GLTT_Diffuse_bit;
    mDrawable.Draw();
    EXPECT_FALSE(glUserHasType(GLUD_Specular, ViewPackets(GLV_Shadowed)[0]));
}

TEST_F(DrawableTest, BallDiscsShrinkAndFadeWithHeightAndNoneBelowTheGround)
{
    RenderTestModel ball(1, zkStringHash("gameplay/ball"));
    mDrawable.m_pModel = ball.Model();
    // Both values run linearly from height 0 to 3 and then hold. Halfway, at 1.5, the radius is
    // 0.275 + 0.225/2 = 0.3875 and the alpha is 128 - 80/2 = 88. At 5 they equal those at 3, and
    // just below the ground there are no discs.
    const struct {
        f32 z;
        size_t discs;
        f32 radius;
        u8 alpha;
    } cases[] = {{-0.01f, 0, 0, 0}, {0.0f, 2, 0.275f, 128}, {1.5f, 2, 0.3875f, 88}, {3.0f, 2, 0.5f, 48},
                 {5.0f, 2, 0.5f, 48}};
    for (const auto& c : cases) {
        gl_ViewReset();
        mDrawable.m_matWorld.SetTranslation(zkVector3{{{3.0f, 4.0f, c.z}}});
        mDrawable.Draw();
        const std::vector<const glModelPacket*> discs = ViewPackets(GLV_Unshadowed);
        ASSERT_EQ(c.discs, discs.size()) << c.z;
        if (c.discs == 0)
            continue;
        // Walk order is by program and texture: find the shadow disc by its texture.
        const glModelPacket* shadow = discs[0]->state.texture[GLTT_Diffuse] == glGetTexture("global/ball_shadow")
                                          ? discs[0]
                                          : discs[1];
        // The disc is centred under the ball at (3, 4), with vertex 0 on the low x side and vertex
        // 2 on the high y side. For a radius of 0.3875 that puts vertex 0 at x = 2.6125.
        EXPECT_NEAR(3.0f - c.radius, PacketPosition(*shadow, 0).x, 1e-5f) << c.z;
        EXPECT_NEAR(4.0f + c.radius, PacketPosition(*shadow, 2).y, 1e-5f) << c.z;
        // The disc stays 1/64 above the ground whatever the ball's height, so it does not share a
        // plane with ground at zero.
        EXPECT_FLOAT_EQ(1.0f / 64.0f, PacketPosition(*shadow, 0).z);
        EXPECT_EQ(c.alpha, PacketColour(*shadow, 3).c[3]) << c.z;
        EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(shadow->state.raster, GLS_AlphaBlend));
        // Depth writing is off, so the blended disc does not hide what is drawn after it at nearly
        // the same depth.
        EXPECT_EQ(0u, glGetRasterState(shadow->state.raster, GLS_DepthWrite));
        EXPECT_TRUE(glUserHasType(GLUD_NoFog, shadow));
        const glModelPacket* glow = shadow == discs[0] ? discs[1] : discs[0];
        EXPECT_EQ(glGetTexture("global/light_blob"), glow->state.texture[GLTT_Diffuse]);
        EXPECT_EQ(static_cast<u32>(GLB_ScaledAdditive), glGetRasterState(glow->state.raster, GLS_AlphaBlend));
    }
    // The ball's extra copies draw no discs.
    gl_ViewReset();
    // The ball is still at height 5 from the last case, where it drew two discs, so the empty view
    // is due to this switch.
    DrawableModel::sbBallShadowDisabled = true;
    mDrawable.Draw();
    EXPECT_TRUE(ViewPackets(GLV_Unshadowed).empty());
}

TEST_F(DrawableTest, FresnelAlphaFollowsTheGlossAndStaysInTheSharedColours)
{
    // A normal half turned from the eye (view-space z 0.5): facing 0.5.
    mModel.mNormals = {0, 55, 32, 0, 55, 32, 0, 55, 32};
    mDrawable.m_uObjectCreationFlags = eOC_FRESNEL;
    // With a facing of 0.5 the last three values match 255 times 0.5 squared, cubed and to the
    // fourth power, cut to whole numbers: 63.75, 31.875 and 15.94. So the lower gloss fades faster
    // here. Gloss 54 leaves the colour's own alpha of 200.
    const struct {
        u32 gloss;
        u8 alpha;
    } cases[] = {{54, 200}, {32, 63}, {16, 31}, {15, 15}};
    for (const auto& c : cases) {
        gl_ViewReset();
        // The draw writes its alphas into the model's own colour array, so each case must restore
        // 200 first or it would start from the previous case's result.
        for (zkColour& col : mModel.mColours)
            col.c[3] = 200;
        mModel.SetGloss(c.gloss);
        mDrawable.Draw();
        EXPECT_EQ(c.alpha, mModel.mColours[1].c[3]) << "gloss " << c.gloss;
        EXPECT_TRUE(glUserHasType(GLUD_EnvDiffuse, ViewPackets(GLV_Shadowed)[0]));
    }
    // Drawn twice in one frame: both draws share the colours, which hold the later gloss's values.
    gl_ViewReset();
    mModel.SetGloss(32);
    mDrawable.Draw();
    mModel.SetGloss(15);
    mDrawable.Draw();
    const std::vector<const glModelPacket*> drawn = ViewPackets(GLV_Shadowed);
    ASSERT_EQ(2u, drawn.size());
    // Both packets point at the same streams. The first one, drawn at gloss 32, therefore reads 15
    // instead of 63 once the second draw has written.
    EXPECT_EQ(drawn[0]->streams, drawn[1]->streams);
    EXPECT_EQ(15, PacketColour(*drawn[0], 0).c[3]);
    // A normal facing the eye is fully transparent; a stretched matrix keeps the facing within 0 to 1.
    mModel.mNormals = {0, 0, 64, 0, 0, 64, 0, 0, 64};
    // Half scale changes the length of a transformed normal. The gloss is still 15, where a facing
    // of 0.5 would leave an alpha of 15, so the expected 0 shows that the facing stays at 1.
    zkMakeScaleMatrix(mDrawable.m_matWorld, 0.5f, 0.5f, 0.5f);
    mDrawable.Draw();
    EXPECT_EQ(0, mModel.mColours[0].c[3]);
    // Without a colour stream nothing is written.
    mModel.mStreams[2].id = GLStream_Invalid;
    // 99 is a marker that the draw would overwrite if it still reached the colour array through
    // the stream that was just invalidated.
    mModel.mColours[0].c[3] = 99;
    mDrawable.Draw();
    EXPECT_EQ(99, mModel.mColours[0].c[3]);
}

TEST_F(DrawableTest, BigScreenAndCrowdTexturesReplaceTheDiffuseOnlyWhenValid)
{
    const u32 own = mModel.Packet().state.texture[GLTT_Diffuse];
    // The source that the flag does not name holds a valid texture in both invalid rows or is
    // ignored in the others, so a mix-up of the two would show. 0xFFFFFFFF stands for no texture
    // and keeps the packet's own.
    const struct {
        u32 flags, jumbotron, crowd, want;
    } cases[] = {
        {eOC_JUMBOTRON, 0xFFFFFFFFu, 0x55u, own},
        {eOC_JUMBOTRON, 0x44u, 0x55u, 0x44u},
        {eOC_CROWD, 0x44u, 0xFFFFFFFFu, own},
        {eOC_CROWD, 0x44u, 0x55u, 0x55u},
    };
    for (const auto& c : cases) {
        gl_ViewReset();
        Jumbotron::instance.m_CurrentTexture = c.jumbotron;
        CrowdManager::Instance()->m_CurrentTexture = c.crowd;
        // The crowd's handle stays valid in every row, so in the third row it is m_CurrentTexture
        // being unset that keeps the packet's own texture.
        CrowdManager::Instance()->m_TextureHandle = 0x55u;
        mDrawable.m_uObjectCreationFlags = c.flags;
        mDrawable.Draw();
        EXPECT_EQ(c.want, ViewPackets(GLV_Shadowed)[0]->state.texture[GLTT_Diffuse]) << c.flags;
    }
    // Both objects outlive the fixture, so the textures are unset again for later tests.
    Jumbotron::instance.m_CurrentTexture = CrowdManager::Instance()->m_CurrentTexture = 0xFFFFFFFFu;
}

TEST_F(DrawableTest, TheDrawHookChoosesTheModelViewAndSlot)
{
    mDrawable.m_bRenderPlanarShadow = true;
    mDrawable.m_uRenderLayer = 2;
    mDrawable.m_CB = [](DrawableObject&, glModel*, eGLView&, u32&) -> glModel* { return nullptr; };
    mDrawable.Draw();
    EXPECT_EQ(0u, AllPackets()) << "a null result attaches nothing and skips the planar shadow";

    // The view and slot arrive holding the drawable's own choice, the slot being its render layer,
    // and are passed by reference so the hook can replace them. The returned model is the one
    // attached, and the first argument is the live drawable, so changes to it last.
    mDrawable.m_CB = [](DrawableObject& d, glModel* copy, eGLView& view, u32& slot) -> glModel* {
        EXPECT_EQ(GLV_Shadowed, view);
        EXPECT_EQ(2u, slot);
        d.m_v3Offset.x = 1.0f;
        view = GLV_Unshadowed;
        slot = 4;
        return copy;
    };
    mDrawable.Draw();
    EXPECT_EQ(1.0f, mDrawable.m_v3Offset.x);
    const auto slotted = SlottedPackets(GLV_Unshadowed);
    ASSERT_EQ(1u, slotted.size());
    EXPECT_EQ(4u, slotted[0].first);
    // Moving the model to another view does not move its planar shadow, which still goes to
    // GLV_CoPlanar.
    EXPECT_EQ(1u, ViewPackets(GLV_CoPlanar).size());
}

TEST_F(DrawableTest, FlatteningMovesPointsAlongTheShadowLightOntoTheGround)
{
    mDrawable.m_bRenderPlanarShadow = true;
    mModel.Packet().userData = nullptr;
    // The light table is attached to the model's own packet, to show that the shadow's copy loses
    // it while the model keeps it.
    glUserAttach(mWorld.m_pIntensityData, &mModel.Packet(), false);
    mDrawable.Draw();
    ASSERT_EQ(1u, ViewPackets(GLV_CoPlanar).size());
    const glModelPacket& p = *ViewPackets(GLV_CoPlanar)[0];
    // Light (2, 1, 4): kx -0.5, ky -0.25; the world matrix is a translation by (3, 4, 0).
    const zkMatrix4 s = MatrixOf(p);
    // Points are row vectors, so the last row is the translation. The third row turns height into
    // a sideways shift, and the zero third column puts every point at z = 0. The slopes use the
    // light's position as it stands, not its offset from the object.
    const f32 want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {-0.5f, -0.25f, 0, 0}, {3, 4, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(want[r][c], s.e2[r][c]) << r << c;
    zkVector3 top;
    zkMultPosVectorMatrix(top, mModel.mPositions[2], s); // (1, 1, 2) + (3, 4, 0) moved away from the light
    EXPECT_FLOAT_EQ(3.0f, top.x);
    EXPECT_FLOAT_EQ(4.5f, top.y);
    EXPECT_FLOAT_EQ(0.0f, top.z);
    // The shadow is the same geometry with a black texture and no lighting, blended over the
    // ground, so the object's own texture must not show through.
    EXPECT_EQ(glGetTexture("global/black"), p.state.texture[GLTT_Diffuse]);
    EXPECT_EQ(glGetProgram("3d unlit"), p.state.program);
    EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(p.state.raster, GLS_AlphaBlend));
    EXPECT_FALSE(glUserHasType(GLUD_Light, &p));
    EXPECT_TRUE(glUserHasType(GLUD_Light, &mModel.Packet())) << "the model's own table is untouched";

    // The layer and the packet matrices: a matrix combined with each packet's own, drawn into the first layer.
    gl_ViewReset();
    RenderTestModel two(2);
    zkMatrix4 own;
    own.SetIdentity();
    own.SetTranslation(zkVector3{{{0.0f, 0.0f, 2.0f}}});
    two.Packet(1).state.matrix = glAllocMatrix();
    glSetMatrix(two.Packet(1).state.matrix, own);
    two.Packet(0).state.matrix = glGetIdentityMatrix();
    zkMatrix4 scale;
    zkMakeScaleMatrix(scale, 2.0f, 2.0f, 2.0f);
    // The packets that reach the view carry new matrices and a translucency block, so a duplicate
    // of the model is handed over. Its streams are shared, as the positions themselves are not
    // changed.
    DrawableModel::DrawPlanarShadow(glModelDupNoStreams(two.Model(), true, false), scale, 0.4f, false, true);
    const std::vector<const glModelPacket*> layer = ViewPackets(GLV_CoPlanar0);
    ASSERT_EQ(2u, layer.size());
    // The origin, scaled, then lifted by the packet's own matrix (by 2) or not, cast along the light.
    f32 xs[2];
    for (int i = 0; i < 2; ++i) {
        zkVector3 origin;
        zkMultPosVectorMatrix(origin, zkVector3{}, MatrixOf(*layer[i]));
        xs[i] = origin.x;
        EXPECT_FLOAT_EQ(0.4f, Translucency(*layer[i]));
    }
    // The packets may come back in either order, so the smaller and larger x are compared. Scaling
    // first leaves the origin in place, then the lift of 2 times -0.5 gives -1. Lifting before
    // scaling would give a height of 4 and an x of -2.
    EXPECT_FLOAT_EQ(-1.0f, std::min(xs[0], xs[1]));
    EXPECT_FLOAT_EQ(0.0f, std::max(xs[0], xs[1]));

    // Without a shadow light, or with one at ground height, no planar shadow is drawn.
    for (LightObject* light : {static_cast<LightObject*>(nullptr), &mLight}) {
        gl_ViewReset();
        // The slopes divide by the light's height, so zero has to be caught before the matrix is
        // built. The model itself must still be drawn in both cases.
        mLight.m_worldPosition.z = 0.0f;
        mWorld.m_pShadowLight = light;
        mDrawable.Draw();
        EXPECT_EQ(1u, ViewPackets(GLV_Shadowed).size());
        EXPECT_TRUE(ViewPackets(GLV_CoPlanar).empty());
    }
}

TEST_F(DrawableTest, BoxCoversTheIndexedPositionsOfEveryPacket)
{
    DrawableObject::AABBDimensions box;
    mDrawable.GetAABBDimensions(box);
    EXPECT_FLOAT_EQ(-1.0f, box.mMin.x);
    EXPECT_FLOAT_EQ(1.0f, box.mMax.y);
    EXPECT_FLOAT_EQ(2.0f, box.mDim.z);
    // Positions as 16-bit values in 1/128 units, only those the indices reach.
    const s16 shorts[4][3] = {{128, -256, 64}, {0, 0, 0}, {-640, 32, 0}, {9999, 9999, 9999}};
    RenderTestModel packed;
    // The stride of 6 bytes, three 16-bit values, is what marks these positions as packed instead
    // of floats.
    packed.mStreams[0] = glModelStream{const_cast<s16*>(&shorts[0][0]), GLStream_Position, 6};
    // Index 3 is left out, so the vertex of 9999, about 78 units, would stretch the box if all
    // positions were read.
    packed.mIndices = {2, 0, 1};
    mDrawable.m_pModel = packed.Model();
    mDrawable.GetAABBDimensions(box);
    // Each limit comes from a different component: -640/128 = -5, -256/128 = -2, 128/128 = 1 and
    // 64/128 = 0.5. The x dimension is then 1 - (-5) = 6.
    EXPECT_FLOAT_EQ(-5.0f, box.mMin.x);
    EXPECT_FLOAT_EQ(-2.0f, box.mMin.y);
    EXPECT_FLOAT_EQ(1.0f, box.mMax.x);
    EXPECT_FLOAT_EQ(0.5f, box.mMax.z);
    EXPECT_FLOAT_EQ(6.0f, box.mDim.x);
    // No model, no box.
    mDrawable.m_pModel = nullptr;
    mDrawable.GetAABBDimensions(box);
    // The box still held 6 from the call before, so the zero shows that it is cleared and not left
    // as it was.
    EXPECT_EQ(0.0f, box.mDim.x);
}

TEST_F(DrawableTest, WorldMatrixIsRebuiltFromItsPartsOnlyWhenStale)
{
    mDrawable.m_translation.Set(1.0f, 2.0f, 3.0f);
    mDrawable.m_scale = 2.0f;
    mDrawable.m_orientation = zkQuaternion{{{0.0f, 0.0f, 0.70710677f, 0.70710677f}}}; // a quarter turn about z
    EXPECT_EQ(3.0f, mDrawable.GetWorldMatrix().m41) << "still the cached matrix";
    // Writing the parts does not mark the matrix as stale; whoever changes them must clear this
    // flag, or the old placement stays in use.
    mDrawable.m_worldMatrixUpToDate = false;
    zkVector3 p;
    // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
    // 0), then (1, 4, 3).
    zkMultPosVectorMatrix(p, zkVector3{{{1.0f, 0.0f, 0.0f}}}, mDrawable.GetWorldMatrix());
    EXPECT_NEAR(1.0f, p.x, 1e-5f);
    EXPECT_NEAR(4.0f, p.y, 1e-5f);
    EXPECT_NEAR(3.0f, p.z, 1e-5f);
    EXPECT_TRUE(mDrawable.m_worldMatrixUpToDate);
}

// A controller with a pose of two nodes and a skinned model of its own.
class TestController : public WorldAnimController {
public:
    // Records what the drawable asked for and hands back the borrowed model, so the test can check
    // the choice of program and light without any real skinning.
    glModel* GetSkinnedModel(u32 program, GLUserBlock* light) override
    {
        mProgram = program;
        mLight = light;
        return mpModel;
    }
    void SetAnimation(const char* name, ePlayMode mode) override
    {
        mName = name;
        mMode = mode;
    }
    f32 GetAnimationDuration() const override { return 2.5f; }
    f32 GetAnimationTime() const override { return mTime; }
    void SetAnimationTime(f32 t) override { mTime = t; }
    glModel* mpModel = nullptr;
    f32 mTime = 0.0f;
    u32 mProgram = 0;
    GLUserBlock* mLight = nullptr;
    std::string mName;
    // Starts as a mode other than the PM_HOLD that the test sets, so a call that was not forwarded
    // would show.
    ePlayMode mMode = PM_CYCLIC;
};

TEST_F(DrawableTest, AnimatedKindsDrawThroughTheirControllerAndNothingWithout)
{
    DrawableTmModel tm;
    tm.m_pModel = mModel.Model();
    tm.m_pWorldContext = &mWorld;
    tm.m_bRenderPlanarShadow = true;
    tm.Draw();
    // The model and the planar shadow are both set up, yet without a controller neither is drawn.
    EXPECT_EQ(0u, AllPackets());
    EXPECT_NE(0u, tm.m_uObjectFlags & eOF_DYNAMIC);

    DrawableSkinModel skin;
    skin.Draw();
    EXPECT_EQ(0u, ViewPackets(GLV_WorldShadowed).size());

    TestController controller;
    controller.mpModel = mModel.Model();
    controller.m_bIsGanged = true;
    skin.m_pAnimController = &controller;
    skin.m_pWorldContext = &mWorld;
    skin.m_matWorld.SetTranslation(zkVector3{{{7.0f, 0.0f, 0.0f}}});
    skin.Draw();
    EXPECT_EQ(glGetProgram("3d pointlit"), controller.mProgram);
    EXPECT_EQ(mWorld.m_pIntensityData, controller.mLight);
    ASSERT_EQ(1u, ViewPackets(GLV_WorldShadowed).size());
    const glModelPacket& p = *ViewPackets(GLV_WorldShadowed)[0];
    EXPECT_EQ(glGetTexture("global/lightramp"), p.state.texture[GLTT_BumpLocal]);
    EXPECT_NE(0, p.state.texconfig & GLTT_BumpLocal_bit);
    // The skinned packets are placed by the drawable's world matrix, here 7 along x.
    EXPECT_EQ(7.0f, MatrixOf(p).m41);
    EXPECT_EQ(0, mModel.Packet().state.texconfig & GLTT_BumpLocal_bit) << "the copies carry the ramp";
    // The views are not reset for this draw because the checks look at what the controller was
    // asked for, not at packets.
    skin.m_uObjectCreationFlags = eOC_NO_LIGHT;
    skin.Draw();
    EXPECT_EQ(glGetProgram("3d unlit"), controller.mProgram);
    EXPECT_EQ(nullptr, controller.mLight);

    // The animation operations forward to the controller; the bone-animated kind reports no duration.
    skin.SetAnimation("wave", PM_HOLD);
    skin.SetAnimationSpeed(0.5f);
    skin.SetAnimationTime(1.25f);
    EXPECT_EQ("wave", controller.mName);
    EXPECT_EQ(PM_HOLD, controller.mMode);
    EXPECT_EQ(0.5f, controller.m_fSpeed);
    EXPECT_EQ(1.25f, skin.GetAnimationTime());
    EXPECT_EQ(2.5f, skin.GetAnimationDuration());
    tm.m_pAnimController = &controller;
    EXPECT_EQ(1.25f, tm.GetAnimationTime());
    // The duration is 0 although the same controller reports 2.5, so callers cannot use it to find
    // the end of this kind's animation.
    EXPECT_EQ(0.0f, tm.GetAnimationDuration());
    // A controller without a pose still draws nothing.
    gl_ViewReset();
    tm.Draw();
    EXPECT_TRUE(ViewPackets(GLV_Shadowed).empty());
}

TEST_F(DrawableTest, ClonesShareTheModelAndAreVisibleAndDynamic)
{
    mDrawable.m_uObjectFlags = 0;
    // Clone hands a new object to the caller, who must delete it. The model inside is shared by
    // pointer and is not copied.
    std::unique_ptr<DrawableObject> clone(mDrawable.Clone());
    ASSERT_NE(nullptr, clone->AsDrawableModel());
    EXPECT_EQ(mModel.Model(), clone->AsDrawableModel()->m_pModel);
    // The source's flags were cleared above, so the clone's two flags are set by cloning and not
    // inherited.
    EXPECT_EQ(static_cast<u32>(eOF_VISIBLE | eOF_DYNAMIC), clone->m_uObjectFlags);
    DrawableTmModel tm;
    std::unique_ptr<DrawableObject> tmClone(tm.Clone());
    EXPECT_NE(nullptr, dynamic_cast<DrawableTmModel*>(tmClone.get()));
    DrawableShadow shadow;
    // A shadow drawable gives null here, so callers of Clone must check the result before using
    // it.
    EXPECT_EQ(nullptr, shadow.Clone());
    EXPECT_FALSE(shadow.IsDrawableModel());
}

TEST(CoPlanarHeights, DefaultsAndSettings)
{
    // These heights and the opacity are global settings. The defaults hold here only if no earlier
    // test left them changed, and the translucency test relies on the same 0.3, so this one puts
    // both changed values back at its end.
    EXPECT_FLOAT_EQ(0.1f, GetCoPlanarZ());
    EXPECT_FLOAT_EQ(0.041666668f, GetCoPlanar0Z());
    EXPECT_FLOAT_EQ(0.3f, GetPlanarShadowOpacity());
    SetCoPlanarZ(0.2f);
    SetPlanarShadowOpacity(0.5f);
    EXPECT_FLOAT_EQ(0.2f, GetCoPlanarZ());
    EXPECT_FLOAT_EQ(0.5f, GetPlanarShadowOpacity());
    SetCoPlanarZ(0.1f);
    SetPlanarShadowOpacity(0.3f);
}

} // namespace
