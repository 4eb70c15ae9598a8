// Motion trails: the ring of point pairs a trail keeps as its owner feeds it, the manager's fading and freeing,
// the strip each live trail draws, and a strip drawn headless through the graphics processor's executor.
#include "global/src/world/BlurManager.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glMatrix.h"
#include "global/src/render/ReplayManager.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/world/OverlayTestHelpers.h"
#include "tests/global/src/world/TrailTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Trails are fed through AddViewOrientedPoint, which turns each centre point into a pair of points
// lying across both the motion and the view. BlurManager::Update then lets time pass and draws in
// one call, and the tests read the resulting packets back from the particles view. The manager's
// state is static and outlives a test, so the fixture shuts it down on both sides. The view
// direction and the snapshot in ReplayManager's mRender are shared too: the first decides where
// pairs lie, the second shifts the ends of a live trail.
constexpr float kWidth = 0.25f;

// Trails seen from above: motion along x makes pairs across y.
class BlurManagerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        BlurManager::Shutdown();
        // Motion (1, 0, 0) crossed with view (0, 0, -1) gives (0, 1, 0), which is why p[0] is
        // expected at +kWidth and p[1] at -kWidth. kWidth is thus half the ribbon's width.
        LookAlong(V(0.0f, 0.0f, -1.0f));
    }
    void TearDown() override
    {
        BlurManager::Shutdown();
        // One test points mRender at a snapshot with a blend of 0.25; left in place, it would
        // shift the end pairs of trails drawn later.
        ReplayManager::Instance()->mRender = nullptr;
        GraphicsFixture::TearDown();
    }
    // A trail fed `count` points 0.1 apart along x from the origin.
    static BlurHandler* Trail(int capacity, int count, bool additive = true)
    {
        // The manager owns the handler. The pointer is good only until the trail is destroyed,
        // fades out or the manager shuts down.
        BlurHandler* h = BlurManager::GetNewHandler("global/shotstreak", kWidth, capacity, additive);
        for (int i = 0; i < count; ++i)
            h->AddViewOrientedPoint(V(0.1f * static_cast<float>(i), 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f));
        return h;
    }
    // The trail packets drawn by one manager update.
    static std::vector<const glModelPacket*> Draw(float dt)
    {
        // Empties the views first, so the packets returned come from this update alone.
        gl_ViewStartup();
        BlurManager::Update(dt);
        return ViewPackets(GLV_Particles);
    }
};

TEST_F(BlurManagerTest, ARingKeepsOneSlotFreeAndDropsItsOldestPairs)
{
    BlurHandler* h = Trail(30, 40);
    // Capacity counts slots, not pairs: 30 slots hold 29. Of points 0 to 39 the first 11 are
    // dropped, and index 0 is the oldest one left.
    ASSERT_EQ(29, h->GetNumPairs());
    // Points 11 to 39 are kept, each as a pair across the motion.
    EXPECT_NEAR(1.1f, h->GetPair(0).p[0].x, 1e-5f);
    EXPECT_NEAR(3.9f, h->GetPair(28).p[0].x, 1e-5f);
    EXPECT_NEAR(kWidth, h->GetPair(28).p[0].y, 1e-6f);
    EXPECT_NEAR(-kWidth, h->GetPair(28).p[1].y, 1e-6f);
    // The last point is a pointer into the ring, not a copy.
    EXPECT_EQ(&h->GetPair(28), h->m_pLastPoint);
    EXPECT_EQ(zkStringLowerHash("global/shotstreak"), h->m_uTexHashID);
}

TEST_F(BlurManagerTest, ClosePointsAreNotStoredButStayTheLatestPair)
{
    BlurHandler* h = Trail(30, 2);
    // Only 0.04 from the stored pair at 0.1, too close to be stored.
    h->AddViewOrientedPoint(V(0.14f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(2, h->GetNumPairs());
    EXPECT_NEAR(0.14f, h->m_pointFinal.p[0].x, 1e-6f);
    EXPECT_NEAR(0.1f, h->m_pLastPoint->p[0].x, 1e-6f);
    // The distance counts from the last stored pair: 0.16 is 0.06 from 0.1 and is stored, though
    // it is only 0.02 from the latest point.
    h->AddViewOrientedPoint(V(0.16f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(3, h->GetNumPairs());
}

TEST_F(BlurManagerTest, MotionAlongTheViewKeepsTheLastHalfGapAndNeedsAPair)
{
    BlurHandler* fresh = Trail(30, 0);
    // Motion along the view has no direction across it, and an empty trail has no earlier gap to
    // borrow, so the point is dropped. The speed of 2 rules out the slow-motion case.
    fresh->AddViewOrientedPoint(V(0, 0, 0), V(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(0, fresh->GetNumPairs());
    EXPECT_EQ(nullptr, fresh->m_pLastPoint);

    BlurHandler* h = Trail(30, 2);
    // The half gap of the last pair, 0.25 along y, is laid around the new centre: 1.25 and 0.75.
    h->AddViewOrientedPoint(V(1.0f, 1.0f, -1.0f), V(0.0f, 0.0f, -2.0f));
    ASSERT_EQ(3, h->GetNumPairs());
    EXPECT_NEAR(1.0f + kWidth, h->GetPair(2).p[0].y, 1e-6f);
    EXPECT_NEAR(1.0f - kWidth, h->GetPair(2).p[1].y, 1e-6f);
}

TEST_F(BlurManagerTest, ATrailAtRestShortensByOnePairPerStepUntilNothingIsDrawn)
{
    BlurHandler* h = Trail(30, 4);
    // The second 0 checks that a step on an empty trail leaves it empty.
    for (int left : {3, 2, 1, 0, 0}) {
        h->AddViewOrientedPoint(V(0.3f, 0, 0), V(0.05f, 0.0f, 0.0f)); // slower than 0.1: no pair
        EXPECT_EQ(left, h->GetNumPairs());
    }
    Trail(30, 1);
    EXPECT_TRUE(Draw(0.02f).empty()) << "fewer than two pairs draw nothing";
}

TEST_F(BlurManagerTest, ANonPositiveCapacityIsReportedAndRaisedToTwo)
{
    for (int capacity : {0, -5}) {
        zkCapturePrints prints;
        BlurHandler* h = BlurManager::GetNewHandler("global/shotstreak", kWidth, capacity, true);
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: ")) << capacity;
        EXPECT_EQ(2, h->m_maxPositionEntries);
        for (int i = 0; i < 5; ++i)
            h->AddViewOrientedPoint(V(0.1f * static_cast<float>(i), 0, 0), V(1, 0, 0));
        // Two slots with one kept free hold a single pair, however many points are fed.
        EXPECT_EQ(1, h->GetNumPairs());
    }
}

TEST_F(BlurManagerTest, ATrailDrawsAStripFromItsTailWithItsTextureAndState)
{
    for (const bool additive : {true, false}) {
        // Removes the trail of the pass before, which would otherwise add a second packet.
        BlurManager::Shutdown();
        Trail(30, 5, additive);
        const std::vector<const glModelPacket*> packets = Draw(0.02f);
        ASSERT_EQ(1u, packets.size());
        const glModelPacket& p = *packets[0];
        EXPECT_EQ(GLP_TriStrip, p.primType);
        // Five pairs of two vertices; pair k sits at vertices 2k and 2k + 1.
        ASSERT_EQ(10, p.numVertices);
        EXPECT_EQ(zkStringLowerHash("global/shotstreak"), p.state.texture[GLTT_Diffuse]);
        EXPECT_EQ(static_cast<u32>(additive ? GLB_Additive : GLB_Standard),
                  glGetRasterState(p.state.raster, GLS_AlphaBlend));
        EXPECT_EQ(0u, glGetRasterState(p.state.raster, GLS_DepthWrite));
        EXPECT_EQ(static_cast<u32>(GLC_None), glGetRasterState(p.state.raster, GLS_Culling));
        EXPECT_EQ(static_cast<u32>(GLA_Greater), glGetRasterState(p.state.raster, GLS_AlphaTest));
        zkMatrix4 lift;
        ASSERT_TRUE(glGetMatrix(p.state.matrix, lift));
        // The lift along z is in the packet's matrix, so the vertex positions stay those of the
        // pairs.
        EXPECT_FLOAT_EQ(0.01f, lift.m43);
        // Tail first, the first point of each pair on v 0.
        EXPECT_NEAR(0.0f, PacketPosition(p, 0).x, 1e-6f);
        EXPECT_NEAR(kWidth, PacketPosition(p, 0).y, 1e-6f);
        EXPECT_NEAR(-kWidth, PacketPosition(p, 1).y, 1e-6f);
        EXPECT_NEAR(0.4f, PacketPosition(p, 8).x, 1e-6f);
        for (int k = 0; k < 5; ++k) {
            const zkColour c = PacketColour(p, 2 * k + 1);
            if (additive) {
                // The four channels combined with AND give 255 only if each one is 255.
                EXPECT_EQ(255, c.c[0] & c.c[1] & c.c[2] & c.c[3]);
            } else {
                EXPECT_EQ(255, c.c[0]);
                // Alpha climbs from the tail in steps of 18: 0, 18, 36, 54, 72. The head stops
                // short of 90 because k ends at 4 of 5.
                EXPECT_EQ(static_cast<int>(90.0f * static_cast<float>(k) / 5.0f), c.c[3]) << k;
            }
        }
    }
}

TEST_F(BlurManagerTest, ADyingTrailDarkensOverItsTimeAndIsThenFreed)
{
    BlurHandler* h = Trail(30, 5, true);
    BlurManager::DestroyHandler(h, 0.5f);
    std::vector<const glModelPacket*> packets = Draw(0.25f);
    ASSERT_EQ(1u, packets.size());
    const zkColour half = PacketColour(*packets[0], 3);
    // Time passes before drawing: 0.25 of 0.5 leaves half, and 127.5 is cut to 127. Additive
    // trails scale the colour along with the alpha.
    EXPECT_EQ(127, half.c[0]);
    EXPECT_EQ(127, half.c[3]);
    // The second quarter uses up the fade, so this update frees the trail without drawing it, and
    // h must not be used again.
    EXPECT_TRUE(Draw(0.25f).empty());
    EXPECT_EQ(0u, BlurManager::GetNumHandlers());

    // Alpha-blended trails fade their alpha.
    BlurHandler* blended = Trail(30, 5, false);
    blended->Die(1.0f);
    packets = Draw(0.5f);
    ASSERT_EQ(1u, packets.size());
    // At half time the 90 becomes 45, and the head pair gets 4/5 of that, 36.
    EXPECT_EQ(static_cast<int>(45.0f * 4.0f / 5.0f), PacketColour(*packets[0], 9).c[3]);
}

TEST_F(BlurManagerTest, DestroyingAtOnceRemovesTheTrailBeforeTheNextDraw)
{
    BlurHandler* kept = Trail(30, 3);
    BlurHandler* gone = Trail(30, 3);
    BlurHandler* third = Trail(30, 3);
    // The middle of three goes first and the other two after the draw, so the list is relinked
    // from different places.
    BlurManager::DestroyHandler(gone, 0.0f);
    BlurManager::DestroyHandler(nullptr, 0.0f);
    EXPECT_EQ(2u, BlurManager::GetNumHandlers());
    EXPECT_EQ(2u, Draw(0.02f).size());
    BlurManager::DestroyHandler(third, 0.0f);
    BlurManager::DestroyHandler(kept, 0.0f);
    EXPECT_EQ(nullptr, BlurManager::m_activeBlurHandler);
    EXPECT_TRUE(Draw(0.02f).empty());
    // The pool's records are reused.
    EXPECT_NE(nullptr, Trail(30, 3));
    EXPECT_EQ(1u, BlurManager::GetNumHandlers());
}

TEST_F(BlurManagerTest, TheEndPairsFollowTheDrawnSnapshotsBlend)
{
    ReplayManager* replay = ReplayManager::Instance();
    RenderSnapshot& drawn = replay->mSnapshots[2];
    replay->mRender = &drawn;
    // With points at 0, 0.1, 0.2 and 0.3, the tail is drawn at 0 + 0.25 * 0.1 = 0.025 and the head
    // at 0.2 + 0.25 * 0.1 = 0.225. Pairs in between do not move.
    drawn.mFrameBlendPercent = 0.25f;
    BlurHandler* h = Trail(30, 4);
    std::vector<const glModelPacket*> packets = Draw(0.02f);
    ASSERT_EQ(1u, packets.size());
    EXPECT_NEAR(0.025f, PacketPosition(*packets[0], 0).x, 1e-6f) << "tail: a quarter towards the next pair";
    EXPECT_NEAR(0.1f, PacketPosition(*packets[0], 2).x, 1e-6f);
    EXPECT_NEAR(0.225f, PacketPosition(*packets[0], 6).x, 1e-6f) << "head: a quarter of the way from the one before";
    // A dying trail is drawn where its pairs are.
    h->Die(1.0f);
    packets = Draw(0.02f);
    ASSERT_EQ(1u, packets.size());
    EXPECT_NEAR(0.0f, PacketPosition(*packets[0], 0).x, 1e-6f);
    EXPECT_NEAR(0.3f, PacketPosition(*packets[0], 6).x, 1e-6f);
}

// Strips drawn with their vertex colours on the executor.
using BlurManagerOnScreen = HeadlessSuite<BlurManagerTest>;

TEST_F(BlurManagerOnScreen, AStripLandsAcrossItsPointsMotion)
{
    // In pixels: a ribbon 40 wide from x 100 to x 400 along y 200.
    BlurHandler* h = BlurManager::GetNewHandler("global/shotstreak", 20.0f, 30, true);
    for (int i = 0; i <= 6; ++i)
        h->AddViewOrientedPoint(V(100.0f + 50.0f * static_cast<float>(i), 200.0f, 0.0f), V(1.0f, 0.0f, 0.0f));
    const std::vector<const glModelPacket*> packets = Draw(0.02f);
    ASSERT_EQ(1u, packets.size());
    DrawQuadPackets(packets);
    const std::vector<u32> pixels = gxHostReadEfb();
    // Has to hold before the lambda below indexes by row and column.
    ASSERT_EQ(640u * 448u, pixels.size());
    auto at = [&](u32 x, u32 y) { return pixels[y * 640 + x] & 0x00FFFFFFu; };
    EXPECT_EQ(0xFFFFFFu, at(110, 200));
    EXPECT_EQ(0xFFFFFFu, at(390, 185));
    EXPECT_EQ(0xFFFFFFu, at(250, 215));
    EXPECT_EQ(0u, at(250, 225)) << "beyond the half-width";
    EXPECT_EQ(0u, at(90, 200)) << "before the tail";
    EXPECT_EQ(0u, at(410, 200)) << "past the head";
}

} // namespace
