// The characters' projected shadows: the partitions' tiles and numbering, the throttled draws into the shadow
// target, the light camera, and the faded ground quad.
#include "global/src/render/CharacterShadows.h"

#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxSend.h"
#include "global/src/world/WorldManager.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/render/RenderTestModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Installs its own World for the view test and prepares a character of radius 1 at the origin, lit
// from 10 up and 10 towards -y. Individual tests then change single parameters.
class CharacterShadowsTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // The world pointer is global, so the previous one is kept and put back in TearDown.
        mSaved = WorldManager::s_World;
        WorldManager::s_World = &mWorld;
        mParams.vLight = zkVector4{{{0.0f, -10.0f, 10.0f, 1.0f}}};
        mParams.vPosition = zkVector3{};
        mParams.fRadius = 1.0f;
        mParams.pModel = mModel.Model();
        mParams.fWidth = 1.0f;
        mParams.fHeight = 2.0f;
        mParams.fScalar = 1.0f;
        mParams.nPartitionIndex = 0;
    }
    void TearDown() override
    {
        WorldManager::s_World = mSaved;
        // Tests in this class change this global limit, so it is set again after each of them.
        MaxProjectedShadows = 10;
        RenderFixture::TearDown();
    }
    // Abandons frames until the frame number plus `partition` is a multiple of `interval` (plus `offset`).
    static void AdvanceFrames(u32 interval, u32 partition, u32 offset = 0)
    {
        // Sending a frame is what advances the counter. At most interval - 1 frames are needed;
        // `offset` has to be smaller than `interval`, or the loop would never end.
        while ((glGetCurrentFrame() + partition) % interval != offset) {
            glDiscardFrame(1);
            glSendFrame();
        }
    }
    static bool Updated(int partition)
    {
        // Partition numbers are padded to two digits, so partition 5 reads
        // "target/pshadow_updated05".
        char name[40];
        std::snprintf(name, sizeof(name), "target/pshadow_updated%02d", partition);
        return glConstantGet(name).x == 1.0f;
    }
    static GLViewportUserData Tile(const glModelPacket& p)
    {
        // Stays all zero when the packet carries no viewport data, so such a packet fails the size
        // checks.
        GLViewportUserData vp = {};
        if (GLUserBlock* b = glUserGet(GLUD_Viewport, &p))
            std::memcpy(&vp, glUserGetData(b), sizeof(vp));
        return vp;
    }
    // Moves one frustum plane by 100, which is enough to count the character at the origin as out
    // of view.
    void OutOfView() { mWorld.m_frustumPlane[0][3] = -100.0f; }

    World mWorld;
    World* mSaved = nullptr;
    RenderTestModel mModel;
    ProjectedShadowParams mParams;
};

TEST_F(CharacterShadowsTest, EachPartitionDrawsIntoItsOwnTile)
{
    // The model gets a detail map and light data on purpose, so the test can see that the shadow's
    // packets drop the light while the model keeps it.
    mModel.Packet().state.texconfig = GLTT_Diffuse_bit | GLTT_Detail_bit;
    glUserAttach(glUserAlloc(GLUD_Light, 4, false), &mModel.Packet(), false);
    // Tiles are 160 x 148 with four to a row. Partition 5 is column 1 of row 1, at (160, 148);
    // partition 9 is column 1 of row 2, at (160, 296).
    const struct {
        int partition;
        u16 x, y;
    } cases[] = {{0, 0, 0}, {5, 160, 148}, {9, 160, 296}, {3, 480, 0}};
    for (const auto& c : cases) {
        // Drops the packets of the case before, so that exactly one may be found below.
        gl_ViewReset();
        // In view, a partition draws when frame + partition is even, so an odd partition needs an
        // odd frame.
        AdvanceFrames(2, static_cast<u32>(c.partition));
        mParams.nPartitionIndex = c.partition;
        RenderCharacterIntoTexture(mParams);
        const std::vector<const glModelPacket*> drawn = ViewPackets(GLV_ShadowTexture);
        ASSERT_EQ(1u, drawn.size()) << c.partition;
        const GLViewportUserData vp = Tile(*drawn[0]);
        EXPECT_EQ(c.x, vp.x) << c.partition;
        EXPECT_EQ(c.y, vp.y) << c.partition;
        EXPECT_EQ(160, vp.w);
        EXPECT_EQ(148, vp.h);
        EXPECT_TRUE(Updated(c.partition));
        // Black, unlit, the detail map's packets at full diffuse level.
        EXPECT_EQ(glGetTexture("global/black"), drawn[0]->state.texture[GLTT_Diffuse]);
        EXPECT_FALSE(glUserHasType(GLUD_Light, drawn[0]));
        EXPECT_EQ(63u, glGetTextureState(drawn[0]->state.texturestate, GLTS_DiffuseLevel));
        EXPECT_TRUE(glUserHasType(GLUD_Light, &mModel.Packet())) << "the model is untouched";
    }
}

TEST_F(CharacterShadowsTest, InViewEverySecondFrameOtherwiseEveryFourthStaggeredByPartition)
{
    for (const bool inView : {true, false}) {
        if (!inView)
            OutOfView();
        AdvanceFrames(4, 0, 2); // a frame like 10
        for (int partition = 0; partition < 10; ++partition) {
            gl_ViewReset();
            // Cleared first, so a set flag can only come from the call below.
            SetCharacterShadowUpdated(partition, false);
            mParams.nPartitionIndex = partition;
            RenderCharacterIntoTexture(mParams);
            // The frame number leaves 2 when divided by 4. In view this gives the even partitions;
            // out of view frame + partition must be a multiple of 4, which leaves partitions 2 and
            // 6.
            const bool want = inView ? partition % 2 == 0 : (partition + 2) % 4 == 0;
            EXPECT_EQ(want ? 1u : 0u, ViewPackets(GLV_ShadowTexture).size()) << inView << " " << partition;
            EXPECT_EQ(want, Updated(partition)) << inView << " " << partition;
        }
    }
}

TEST_F(CharacterShadowsTest, PartitionsWithoutATextureAndUnusableLightsDrawNothing)
{
    // Partition 10 and beyond have no target; a light at ground height casts nothing onto it; a light so near
    // that the light's eye falls inside the character draws nothing into the tile.
    struct Case {
        const char* what;
        int partition;
        zkVector4 light;
        bool tile, quad;
    };
    // The eye sits at an eighth of the light's offset. For (0, -4, 4) that is 0.71 from the
    // character, inside its radius of 1; for (0, -10, 10) it is 1.77 and usable.
    const Case cases[] = {
        {"past the targets", 10, {{{0, -10, 10, 1}}}, false, false},
        {"negative", -1, {{{0, -10, 10, 1}}}, false, false},
        {"light on the ground", 2, {{{0, -10, 0, 1}}}, false, false},
        {"light too near", 2, {{{0, -4, 4, 1}}}, false, true},
        {"usable", 2, {{{0, -10, 10, 1}}}, true, true},
    };
    for (const Case& c : cases) {
        gl_ViewReset();
        // Picks a frame on which the throttle would let the partition draw, so an absent tile is
        // due to the case itself. The mask turns -1 into 3 and 10 into 2, their remainders modulo
        // 4.
        AdvanceFrames(4, static_cast<u32>(c.partition) & 3u);
        mParams.nPartitionIndex = c.partition;
        mParams.vLight = c.light;
        RenderCharacterIntoTexture(mParams);
        RenderProjectedShadow(mParams);
        EXPECT_EQ(c.tile ? 1u : 0u, ViewPackets(GLV_ShadowTexture).size()) << c.what;
        // A quad consists of two packets, its near and its far half. The light that is too near
        // still casts it, because only the drawing into the tile is refused.
        EXPECT_EQ(c.quad ? 2u : 0u, ViewPackets(GLV_CoPlanar0).size()) << c.what;
    }
    // The light is still the usable one from the last case, so it is the lowered limit alone that
    // turns partition 5 away.
    MaxProjectedShadows = 4;
    gl_ViewReset();
    mParams.nPartitionIndex = 5;
    RenderProjectedShadow(mParams);
    EXPECT_TRUE(ViewPackets(GLV_CoPlanar0).empty());
}

TEST_F(CharacterShadowsTest, TheLightsCameraLooksAtTheCharacterFromTheLight)
{
    // r / d below 0.01 (the light 1414 away): a field of view of 1 radian; else twice the angle under the sphere.
    const struct {
        zkVector4 light;
        f32 fov;
    } cases[] = {{{{0, -1000, 1000, 1}}, 1.0f}, {{{0, -10, 10, 1}}, 2.0f * std::asin(1.0f / (0.125f * std::sqrt(200.0f)))}};
    for (const auto& c : cases) {
        gl_ViewReset();
        AdvanceFrames(2, 0);
        mParams.vLight = c.light;
        // Away from the origin, to show that the light is an offset from the character and not a
        // place in the world.
        mParams.vPosition = zkVector3{{{2.0f, 3.0f, 0.0f}}};
        RenderCharacterIntoTexture(mParams);
        ASSERT_EQ(1u, ViewPackets(GLV_ShadowTexture).size());
        const GLViewportUserData vp = Tile(*ViewPackets(GLV_ShadowTexture)[0]);
        const zkVector3 eye = {{{2.0f, 3.0f + 0.125f * c.light.y, 0.125f * c.light.z}}};
        // The eye's distance sets the clip planes: for the light at (0, -10, 10) it is 1.77,
        // giving a near plane at 0.77, one radius in front of the character, and a far plane at
        // 8.77.
        const f32 d = 0.125f * std::sqrt(c.light.y * c.light.y + c.light.z * c.light.z);
        zkMatrix4 wantProjection;
        zkMatrix4 wantView;
        glMatrixPerspective(wantProjection, c.fov, 1.0f, d - 1.0f, d + 7.0f);
        glMatrixLookAt(wantView, eye, mParams.vPosition, zkVector3{{{0.0f, 0.0f, 1.0f}}});
        zkMatrix4 projection;
        zkMatrix4 view;
        glGetMatrix(vp.projection, projection);
        glGetMatrix(vp.view, view);
        for (int i = 0; i < 16; ++i) {
            // The tolerance grows with the entry: for the distant light the planes lie about 176
            // and 184 away, which makes the depth entries large.
            EXPECT_NEAR(wantProjection.e[i], projection.e[i], 2e-3f * std::fabs(wantProjection.e[i]) + 1e-5f)
                << c.fov << " " << i;
            EXPECT_NEAR(wantView.e[i], view.e[i], 1e-4f) << i;
        }
    }
}

TEST_F(CharacterShadowsTest, TheGroundQuadIsCastFromACardFacingTheLightAndFadesAway)
{
    mParams.nPartitionIndex = 5;
    RenderProjectedShadow(mParams);
    // The order of the two packets in the view is not assumed; the halves are told apart by the
    // alpha of their first vertex.
    const auto slotted = SlottedPackets(GLV_CoPlanar0);
    ASSERT_EQ(2u, slotted.size());
    // The near half starts at the feet (alpha 180), the far half ends at alpha 32 with the far corners.
    const glModelPacket* nearHalf = PacketColour(*slotted[0].second, 0).c[3] == 180 ? slotted[0].second
                                                                                      : slotted[1].second;
    const glModelPacket* farHalf = nearHalf == slotted[0].second ? slotted[1].second : slotted[0].second;
    // Light (0, -10, 10) over a 1 x 2 card at the origin: the feet stay, the top falls 2 further from the light;
    // everything lifted to 1/64 and shifted 0.125 towards the light.
    const f32 want[2][4][2] = {{{0.5f, -0.125f}, {-0.5f, -0.125f}, {-0.5f, 0.875f}, {0.5f, 0.875f}},
                               {{0.5f, 0.875f}, {-0.5f, 0.875f}, {-0.5f, 1.875f}, {0.5f, 1.875f}}};
    // The fade is not linear: 180 at the feet, 80 along the shared middle edge and 32 at the far
    // end. The middle values must match in both halves, or a seam would show.
    const u8 alphas[2][4] = {{180, 180, 80, 80}, {80, 80, 32, 32}};
    const glModelPacket* halves[2] = {nearHalf, farHalf};
    for (int h = 0; h < 2; ++h) {
        EXPECT_EQ(1u, slotted[h].first);
        for (int v = 0; v < 4; ++v) {
            const zkVector3 at = PacketPosition(*halves[h], v);
            EXPECT_NEAR(want[h][v][0], at.x, 1e-5f) << h << v;
            EXPECT_NEAR(want[h][v][1], at.y, 1e-5f) << h << v;
            EXPECT_FLOAT_EQ(1.0f / 64.0f, at.z);
            const zkColour c = PacketColour(*halves[h], v);
            EXPECT_EQ(alphas[h][v], c.c[3]) << h << v;
            EXPECT_EQ(0, c.c[0]);
        }
        const glModelPacket& p = *halves[h];
        EXPECT_EQ(glGetTexture("target/pshadow05"), p.state.texture[GLTT_Diffuse]);
        EXPECT_EQ(static_cast<u32>(GLA_Greater), glGetRasterState(p.state.raster, GLS_AlphaTest));
        // The test passes alpha strictly greater than 32, the same value the far corners fade to.
        EXPECT_EQ(32u, glGetRasterState(p.state.raster, GLS_AlphaTestRef));
        EXPECT_EQ(static_cast<u32>(GLD_Less), glGetRasterState(p.state.raster, GLS_DepthFunc));
        EXPECT_EQ(1u, glGetRasterState(p.state.raster, GLS_DepthWrite));
        EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(p.state.raster, GLS_AlphaBlend));
        EXPECT_EQ(static_cast<u32>(GLC_None), glGetRasterState(p.state.raster, GLS_Culling));
        EXPECT_EQ(static_cast<u32>(GLTM_ClampClamp), glGetTextureState(p.state.texturestate, GLTS_DiffuseWrap));
        EXPECT_EQ(glAppGetCoPlanarUserData(), glUserGet(GLUD_CoPlanar, &p));
    }
    // The shadow texture's cell: the feet at v 0.666, the far end at 0.125 (in 1/1024 units).
    const auto uv = PacketElement<std::array<s16, 2>>(*farHalf, GLStream_Diffuse, 3);
    // 0.75 * 1024 = 768 and 0.125 * 1024 = 128. The feet's 0.666 * 1024 = 681.98 is cut to 681,
    // not rounded.
    EXPECT_EQ(768, uv[0]);
    EXPECT_EQ(128, uv[1]);
    EXPECT_EQ(681, (PacketElement<std::array<s16, 2>>(*nearHalf, GLStream_Diffuse, 0)[1]));
}

TEST_F(CharacterShadowsTest, ABlobWithoutAColourIsHalfWhiteAndAnOrderMovesItsTextureCorners)
{
    const zkVector3 corners[4] = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}};
    // Entry i names the quad corner that receives texture corner i; this order turns the texture
    // by two corners and so swaps its near and far ends.
    const int order[4] = {2, 3, 0, 1};
    RenderBlobShadow(zkVector3{}, corners, 1, order);
    const auto slotted = SlottedPackets(GLV_CoPlanar0);
    ASSERT_EQ(2u, slotted.size());
    const glModelPacket* nearHalf = PacketColour(*slotted[0].second, 0).c[3] == 128 ? slotted[0].second
                                                                                      : slotted[1].second;
    EXPECT_EQ(255, PacketColour(*nearHalf, 0).c[0]);
    // No colour is passed, so the near edge falls back to white with alpha 128.
    EXPECT_EQ(128, PacketColour(*nearHalf, 1).c[3]);
    // Texture corner 0 (0.75, 0.666) went to quad corner 2: the far half's third vertex.
    const glModelPacket* farHalf = nearHalf == slotted[0].second ? slotted[1].second : slotted[0].second;
    // The order moves the texture alone: this far vertex keeps alpha 32 although it now shows the
    // texture corner that belongs to the feet.
    EXPECT_EQ(32, PacketColour(*farHalf, 2).c[3]);
    const auto uv = PacketElement<std::array<s16, 2>>(*farHalf, GLStream_Diffuse, 2);
    EXPECT_EQ(768, uv[0]);
    EXPECT_EQ(681, uv[1]);
}

TEST_F(CharacterShadowsTest, PartitionIndexCountsWithinAFrameAndRestartsEachFrame)
{
    const u32 frame = glGetCurrentFrame();
    // Indices may already have been taken in this frame, so the first value is not assumed to be
    // 0; the next ones are checked relative to it.
    const s32 first = GetShadowPartitionIndex();
    EXPECT_EQ(first + 1, GetShadowPartitionIndex());
    EXPECT_EQ(first + 2, GetShadowPartitionIndex());
    // Guards the premise that the three calls above fell within one frame.
    EXPECT_EQ(frame, glGetCurrentFrame());
    glDiscardFrame(1);
    glSendFrame();
    EXPECT_EQ(0, GetShadowPartitionIndex());
    EXPECT_EQ(1, GetShadowPartitionIndex());
    glDiscardFrame(1);
    glSendFrame();
    // A second new frame shows that the count restarts every time, not just once.
    EXPECT_EQ(0, GetShadowPartitionIndex());
}

TEST_F(CharacterShadowsTest, StartUpReadsThePartitionCountFromTheBackEndsConstant)
{
    // The fraction shows that the count is truncated: 7.9 gives 7, where rounding would give 8.
    glConstantSet("target/pshadow_num", zkVector4{{{7.9f, 0.0f, 0.0f, 0.0f}}});
    ShadowStartup();
    EXPECT_EQ(7, MaxProjectedShadows);
}

} // namespace
