// The electric fence: where a hit's patch goes on the wall, the corner strips, the records that follow the
// effects, the fade, and the explosions a character's hit sets off.
#include "global/src/world/ElectricFence.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/glView.h"
#include "global/src/ai/cField.h"
#include "global/src/world/WorldManager.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/world/TestExplodables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The grid step that hits are snapped down to. Sixteen steps make 7, the width and height of a
// patch.
constexpr float kCell = 0.4375f;

// The walls' positions come from cField, so the expected values below follow the field's
// dimensions. These three give the positive end wall, the positive side wall and the radius of the
// corner arcs.
float X()
{
    return cField::GetGoalLineX(1u);
}
float Y()
{
    return cField::GetSidelineY(1u);
}
float R()
{
    return cField::GetCornerRadius();
}

// Whether the point lies on the fence (end walls, side walls or the corner arcs), within `tolerance`.
bool OnWall(const zkVector3& p, float tolerance = 1e-3f)
{
    // Absolute values fold the four quadrants into one, where the corner arc is centred on (cx,
    // cy). Points beyond the centre on both axes are measured against the radius, with a fixed
    // 0.01 in place of the tolerance.
    const float ax = std::fabs(p.x), ay = std::fabs(p.y), cx = X() - R(), cy = Y() - R();
    if (ax >= cx - tolerance && ay >= cy - tolerance)
        return std::fabs(std::hypot(ax - cx, ay - cy) - R()) < 0.01f;
    // Short of the arc's start in y, the outline can only be the end wall; what is left is the
    // side wall.
    if (ay < cy)
        return std::fabs(ax - X()) < tolerance;
    return std::fabs(ay - Y()) < tolerance;
}

class ElectricFenceTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        EmissionManager::Startup(GLV_Particles);
        // The ball's and the character's effects look these groups up by name, so they must be
        // defined before a test emits anything.
        fxDefineGroup("electric_fence", 1.0f);
        fxDefineGroup("electric_fence_character", 1.0f);
    }
    void TearDown() override
    {
        fxClearGroups();
        FreeElectricFence();
        SidelineExplodableManager::CleanUp();
        GraphicsFixture::TearDown();
    }
    // Walks the active list from head to tail, which is the order of creation. A record goes away
    // with its effect, so the pointers hold no longer than that.
    static std::vector<const ElectricFenceData*> Records()
    {
        std::vector<const ElectricFenceData*> out;
        for (const ElectricFenceData* d = ElectricFence::GetActiveList(); d != nullptr; d = d->next)
            out.push_back(d);
        return out;
    }
};

} // namespace

// Snapping is a floor to whole cells: 3.1 / 0.4375 = 7.09 gives 7 cells, and -3.1 gives -8, not
// -7. The end walls add 0.25 after snapping: 3.0 / 0.4375 = 6.86 gives 6 cells, so y = 2.625 +
// 0.25 = 2.875. On the negative end wall that result is mirrored, giving -2.875 where a floor
// would go further out. Heights snap the same way, 0.9 to 2 cells and 0.2 to 0.
TEST(ElectricFencePatch, FlatPatchesSnapToTheGridOnTheirWall)
{
    const struct {
        const char* what;
        zkVector3 hit;
        zkVector3 centre;
        zkVector3 normal;
    } cases[] = {
        {"side wall, x and z snapped down", V(3.1f, 12.0f, 0.9f), V(7 * kCell, Y(), 2 * kCell), V(1, 0, 0)},
        {"negative x snaps down too", V(-3.1f, 12.0f, 0.9f), V(-8 * kCell, Y(), 2 * kCell), V(1, 0, 0)},
        {"other side wall", V(-3.1f, -12.3f, 0.2f), V(-8 * kCell, -Y(), 0.0f), V(1, 0, 0)},
        {"positive end wall", V(20.5f, 3.0f, 0.5f), V(X(), 6 * kCell + 0.25f, kCell), V(0, 1, 0)},
        {"negative end wall, mirrored", V(-20.5f, -3.0f, 0.5f), V(-X(), -(6 * kCell + 0.25f), kCell), V(0, 1, 0)},
    };
    for (const auto& c : cases) {
        const ElectricFenceData d = ElectricFence::MakePatch(c.hit);
        EXPECT_TRUE(d.mbIsFlat) << c.what;
        // A flat patch carries no geometry, so there is nothing to delete here; a corner patch's
        // strip belongs to the caller.
        EXPECT_EQ(nullptr, d.mpGeometry) << c.what;
        EXPECT_FLOAT_EQ(c.centre.x, d.mPosition.x) << c.what;
        EXPECT_FLOAT_EQ(c.centre.y, d.mPosition.y) << c.what;
        EXPECT_FLOAT_EQ(c.centre.z, d.mPosition.z) << c.what;
        EXPECT_EQ(c.normal.x, d.mNormal.x) << c.what;
        EXPECT_EQ(c.normal.y, d.mNormal.y) << c.what;
    }
}

TEST(ElectricFencePatch, ACornerHitMakesAStripOnTheArcThatRunsStraightPastItsEnds)
{
    // A hit on the arc at 45 degrees: every vertex on the arc, two rows 7 apart about the snapped height.
    const float cx = X() - R(), cy = Y() - R(), s = std::sqrt(0.5f);
    // The height 1.0 snaps to 2 cells, 0.875, so the two rows lie at -2.625 and 4.375.
    ElectricFenceData mid = ElectricFence::MakePatch(V(cx + R() * s, cy + R() * s, 1.0f));
    ASSERT_FALSE(mid.mbIsFlat);
    ASSERT_NE(nullptr, mid.mpGeometry);
    const ElectricFenceGeometry& g = *mid.mpGeometry;
    EXPECT_EQ(32, g.vertCount);
    // Vertices come in pairs, 2i low and 2i + 1 high, with columns 7/15 = 0.467 apart along the
    // wall. With a radius of 3 the middle is at 2.3175 along the arc, so column 0 starts at -1.18.
    // Columns 0 to 2 fall before the arc's start at 0, and columns 13 to 15 fall past its end at
    // 4.71.
    for (int i = 0; i < 16; ++i) {
        const zkVector3& low = g.position[2 * i];
        const zkVector3& high = g.position[2 * i + 1];
        EXPECT_TRUE(OnWall(low)) << i;
        // The arc is 3 pi / 2 long: the strip's first three columns are on the end wall, its last three on the
        // side wall.
        if (i < 3)
            EXPECT_FLOAT_EQ(X(), low.x) << i;
        else if (i > 12)
            EXPECT_FLOAT_EQ(Y(), low.y) << i;
        else
            EXPECT_NEAR(std::hypot(low.x - cx, low.y - cy), R(), 0.01f) << i;
        EXPECT_EQ(low.x, high.x);
        EXPECT_FLOAT_EQ(2 * kCell - 3.5f, low.z);
        EXPECT_FLOAT_EQ(2 * kCell + 3.5f, high.z);
        EXPECT_FLOAT_EQ(static_cast<float>(i) / 15.0f, g.texcoord[2 * i].x);
        EXPECT_EQ(1.0f, g.texcoord[2 * i + 1].y);
        EXPECT_NEAR(1.0f, std::hypot(std::hypot(g.normal[2 * i].x, g.normal[2 * i].y), g.normal[2 * i].z), 1e-4f);
    }
    // The strip's middle is the snapped arc position: columns 7 and 8 straddle it.
    const float u = R() * std::atan2(s * R(), s * R());
    // u = 3 x pi / 4 = 2.356 is 5.39 cells, snapped to 5 cells or 2.1875; the arc's own offset of
    // 0.13 makes 2.3175.
    const float t = kCell * std::floor(u / kCell) + 0.13f;
    // Vertex 14 is the low one of column 7. Its angle times the radius is its distance along the
    // arc, expected at 2.3175 - 3.5 + 49 / 15 = 2.084.
    const float between = std::atan2(g.position[14].y - cy, g.position[14].x - cx) * R();
    EXPECT_NEAR(t - 3.5f + 7.0f * 7.0f / 15.0f, between, 0.01f);
    delete mid.mpGeometry;

    // Near the arc's end on the end wall: the first columns run straight up the end wall, in the negative quadrant
    // mirrored.
    ElectricFenceData end = ElectricFence::MakePatch(V(-X(), -(cy - 0.5f), 0.0f));
    // The hit itself is half a unit short of the arc, yet the patch is a strip, because half its
    // width of 3.5 reaches well into the corner.
    ASSERT_FALSE(end.mbIsFlat);
    int onEndWall = 0, onArc = 0;
    for (int i = 0; i < 32; ++i) {
        const zkVector3& p = end.mpGeometry->position[i];
        EXPECT_LE(p.x, 0.0f);
        EXPECT_LE(p.y, 0.0f);
        EXPECT_TRUE(OnWall(p)) << i;
        // Counts the vertices on the straight end wall and those past the arc's start. Both must
        // occur, or the strip would not cross from one to the other.
        onEndWall += std::fabs(p.x + X()) < 1e-4f && -p.y < cy ? 1 : 0;
        onArc += -p.y > cy ? 1 : 0;
    }
    EXPECT_GT(onEndWall, 0);
    EXPECT_GT(onArc, 0);
    delete end.mpGeometry;
}

TEST(ElectricFencePatch, RandomWallHitsGiveFinitePatchesOnTheWall)
{
    // A fixed seed, advanced by every draw, makes a failing hit come up again on the next run.
    u32 seed = 60;
    const float cx = X() - R(), cy = Y() - R();
    for (int n = 0; n < 10000; ++n) {
        // A point on the fence's outline, a little off it, at a height up to 2.
        const float along = zkRandomf(0.0f, 1.0f, &seed);
        zkVector3 p;
        // Three tenths of the hits go to the end wall, four tenths to the side wall and the rest
        // to the corner arc. They are built on the positive walls, and the random signs below
        // spread them over all four.
        if (along < 0.3f) {
            p = V(X(), zkRandomf(-cy, cy, &seed), 0);
        } else if (along < 0.7f) {
            p = V(zkRandomf(-cx, cx, &seed), Y(), 0);
        } else {
            const float a = zkRandomf(0.0f, 1.5707963f, &seed);
            p = V(cx + R() * std::cos(a), cy + R() * std::sin(a), 0);
        }
        // The offset is added before the sign, so a hit lands up to 0.3 inside or outside its wall
        // on either axis.
        p.x = (zkRandom(2, &seed) != 0 ? -1.0f : 1.0f) * (p.x + zkRandomf(-0.3f, 0.3f, &seed));
        p.y = (zkRandom(2, &seed) != 0 ? -1.0f : 1.0f) * (p.y + zkRandomf(-0.3f, 0.3f, &seed));
        p.z = zkRandomf(0.0f, 2.0f, &seed);
        const ElectricFenceData d = ElectricFence::MakePatch(p);
        ASSERT_TRUE(std::isfinite(d.mPosition.x) && std::isfinite(d.mPosition.y) && std::isfinite(d.mPosition.z));
        if (d.mbIsFlat) {
            ASSERT_TRUE(std::fabs(std::fabs(d.mPosition.x) - X()) < 1e-4f ||
                        std::fabs(std::fabs(d.mPosition.y) - Y()) < 1e-4f)
                << p.x << " " << p.y;
            // Flat patches have no vertices to check and nothing to free.
            continue;
        }
        for (int i = 0; i < d.mpGeometry->vertCount; ++i) {
            const zkVector3& v = d.mpGeometry->position[i];
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            ASSERT_TRUE(OnWall(v, 2e-3f)) << p.x << " " << p.y << " vertex " << i << ": " << v.x << " " << v.y;
        }
        delete d.mpGeometry;
    }
}

TEST_F(ElectricFenceTest, ABallNearAnEndWallSparksOnItAndTheHandlersGateSeesItsEffect)
{
    constexpr u32 kBall = 0x0BA11000u;
    // At 0.15 from the end wall the ball counts as touching it, and the effect is moved onto the
    // wall exactly. At 0.25, in the last case below, it stays where it is.
    EmitElectricFenceBallEffect(V(X() - 0.15f, 5.0f, 0.5f), V(-1, 0, 0), kBall);
    ASSERT_EQ(1u, FxControllers().size());
    EXPECT_EQ(X(), FxControllers()[0]->GetPosition().x);
    EXPECT_TRUE(EmissionManager::IsPlaying(kBall, fxGetGroup("electric_fence")));
    EXPECT_EQ(1, ElectricFence::GetNumActive());
    // A hit of the same owner while it plays makes no second effect or patch; another owner's does.
    EmitElectricFenceBallEffect(V(3.0f, Y(), 0.5f), V(0, -1, 0), kBall);
    EXPECT_EQ(1, ElectricFence::GetNumActive());
    EmitElectricFenceBallEffect(V(3.0f, Y(), 0.5f), V(0, -1, 0), 0x20001u);
    EXPECT_EQ(2, ElectricFence::GetNumActive());
    // A ball well inside the field is not moved.
    EmitElectricFenceBallEffect(V(X() - 0.25f, 5.0f, 0.5f), V(-1, 0, 0), 0x20002u);
    EXPECT_EQ(X() - 0.25f, FxControllers().back()->GetPosition().x);
}

TEST_F(ElectricFenceTest, ACharactersHitSetsOffExplosionsEveryTimeButDrawsOnePatch)
{
    // 1.5 from the hit in y and 1.0 in z, a distance of about 1.8, which is inside the reach of
    // 0.6 x 2.0 x 2 = 2.4.
    TestExplodable near(V(5.0f, -13.5f, 0.0f));
    EmitElectricFenceCharacterEffect(V(5.0f, -12.0f, 1.0f), V(0, 1, 0), 3);
    EXPECT_EQ(1, ElectricFence::GetNumActive());
    const float armed = near.mfExplodeTime;
    EXPECT_GT(armed, 0.0f) << "within 0.6 x 2.0 x 2 of the hit";
    // Cleared, so that a time found here afterwards can only come from the second hit.
    near.mfExplodeTime = 0.0f;
    EmitElectricFenceCharacterEffect(V(5.0f, -12.0f, 1.0f), V(0, 1, 0), 3);
    EXPECT_EQ(1, ElectricFence::GetNumActive()) << "no second patch while the effect plays";
    EXPECT_EQ(armed, near.mfExplodeTime) << "but the explosions again";
    EXPECT_EQ(3u, FxControllers()[0]->m_uUserData);
}

TEST_F(ElectricFenceTest, FinishingAnyRecordKeepsTheListWhole)
{
    // One owner each, because a second hit by an owner whose effect is playing adds no record.
    for (u32 owner : {1u, 2u, 3u})
        EmitElectricFenceBallEffect(V(static_cast<float>(owner), Y(), 0.5f), V(0, -1, 0), owner);
    ASSERT_EQ(3u, Records().size());
    const ElectricFenceData* last = Records()[2];
    // Ending the effect takes its record off the list. Middle, tail, head and sole record are each
    // removed in turn, as each needs different links mended.
    EmissionManager::Destroy(2u, nullptr); // the middle
    ASSERT_EQ(2u, Records().size());
    EXPECT_EQ(last, Records()[1]);
    EmissionManager::Destroy(3u, nullptr); // the tail
    ASSERT_EQ(1u, Records().size());
    // A new record goes at the tail of what is left.
    EmitElectricFenceBallEffect(V(4.0f, Y(), 0.5f), V(0, -1, 0), 4u);
    const std::vector<const ElectricFenceData*> now = Records();
    ASSERT_EQ(2u, now.size());
    EXPECT_EQ(FxControllers().back(), now[1]->mpEmissionController);
    EmissionManager::Destroy(1u, nullptr);
    EmissionManager::Destroy(4u, nullptr);
    EXPECT_TRUE(Records().empty());
}

TEST_F(ElectricFenceTest, APatchFadesLinearlyOverItsEffectsLastFifthOfASecond)
{
    EmitElectricFenceBallEffect(V(3.0f, Y(), 0.5f), V(0, -1, 0), 7u);
    ASSERT_EQ(1u, FxControllers().size());
    EmissionController* e = FxControllers()[0];
    int checked = 0;
    // 60 steps of 0.02 s bound the loop at 1.2 s, should the effect never end.
    for (int step = 0; step < 60 && EmissionManager::IsStillAlive(e); ++step) {
        EmissionManager::Update(0.02f);
        // The update may have ended the effect, after which e must not be used.
        if (!EmissionManager::IsStillAlive(e))
            break;
        // Drops what earlier draws left in the view, so the one packet expected below is this
        // step's.
        gl_ViewReset();
        RenderElectricFence(e); // the update callback, on the effect's time now left
        const float remaining = e->GetRemainingTime();
        const std::vector<const glModelPacket*> packets = ViewPackets(GLV_ElectricFence);
        ASSERT_EQ(1u, packets.size()) << step;
        // Halfway through the fade, with 0.1 s left, this gives 127. The patch fades through its
        // colour while alpha stays at 255, and a difference of 1 is allowed for rounding.
        const int expected = remaining < 0.2f ? static_cast<int>(255.0f * remaining / 0.2f) : 255;
        EXPECT_NEAR(expected, PacketColour(*packets[0], 0).c[0], 1) << remaining;
        EXPECT_EQ(255, PacketColour(*packets[0], 0).c[3]);
        checked += remaining < 0.2f ? 1 : 0;
    }
    // The last 0.2 s hold about ten steps, so five faded ones prove that the fade was really
    // tested.
    EXPECT_GE(checked, 5) << "the last steps fade";
}
