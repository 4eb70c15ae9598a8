// The power-up and explosion-piece drawables: the slot names, grabbing a live power-up and an empty slot, the
// blob shadow's size and opacity by height, placing the world object; a piece's fade, blends of different
// models, and its translucency.
#include "global/src/render/DrawablePowerup.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/PowerupTypes.h"
#include "global/src/render/DrawableExplosionFragment.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/WorldManager.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/render/RenderTestModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A world holding one drawable (without a model) under `hash`, current while it lives.
class OneObjectWorld {
public:
    // Registers the drawable and makes this world current in one step, so a test can look at the
    // object that a render finds by hash.
    explicit OneObjectWorld(u32 hash)
    {
        mWorld.AddDrawableObject(hash, &mObject);
        WorldManager::s_World = &mWorld;
    }
    // Sets the current world to null instead of restoring an earlier one, so a test that had
    // another world current must set it again.
    ~OneObjectWorld() { WorldManager::s_World = nullptr; }
    World mWorld;
    DrawableModel mObject;
};

// The game's graphics start-up runs over fresh graphics memory: the blob shadow attaches its persistent blocks.
class DrawablePowerupTest : public RenderFixture {
protected:
    void TearDown() override
    {
        // Both registries are static and may hold addresses of objects local to a test body, such
        // as the puck or the piece, so they are emptied before the next test.
        PowerupRegistry::Clear();
        SidelineExplodableManager::CleanUp();
        RenderFixture::TearDown();
    }
};

} // namespace

TEST(DrawablePowerup, SlotsAreNamedByTheirNumberWithoutLeadingZeros)
{
    // The three names cover one, two and three digits. 149 is the last slot, and 150 gives 0
    // instead of the hash of a name.
    EXPECT_EQ(zkStringLowerHash("powerup_generated_7"), DrawablePowerup::SlotHash(7));
    EXPECT_EQ(zkStringLowerHash("powerup_generated_42"), DrawablePowerup::SlotHash(42));
    EXPECT_EQ(zkStringLowerHash("powerup_generated_149"), DrawablePowerup::SlotHash(149));
    EXPECT_EQ(0u, DrawablePowerup::SlotHash(150));
}

TEST_F(DrawablePowerupTest, GrabsTheSlotsPowerUpAndAnEmptySlotKeepsItsLastState)
{
    PowerupBase puck(nullptr, POWERUP_RED_PUCK, 0.5f, POWERUP_SIZE_SMALL, false, 0);
    puck.m_v3Position = {1.0f, 2.0f, 0.25f};
    puck.m_aOrientation = 0x1234;
    puck.m_scale = 1.5f;
    // The power-up is found through the hash of its slot's name, and the returned reference is
    // what releases it later.
    const PowerupRef ref = PowerupRegistry::Register(&puck, DrawablePowerup::SlotHash(42));
    DrawablePowerup d;
    d.Grab(42);
    EXPECT_TRUE(d.mVisible);
    EXPECT_EQ(POWERUP_RED_PUCK, d.mType);
    EXPECT_FLOAT_EQ(0.5f, d.mRadius);
    EXPECT_EQ(0x1234, d.mOrientation);
    EXPECT_EQ(2.0f, d.mPosition.y);
    EXPECT_EQ(1.5f, d.mScale);

    // The power-up is gone (its slot may serve another): the drawable keeps its state, hidden.
    PowerupRegistry::Release(ref);
    d.Grab(42);
    EXPECT_FALSE(d.mVisible);
    EXPECT_EQ(POWERUP_RED_PUCK, d.mType);
    EXPECT_EQ(2.0f, d.mPosition.y);

    DrawablePowerup other;
    // Nothing was registered for slot 41, so the neighbouring slot 42 must not be picked up.
    other.Grab(41);
    EXPECT_FALSE(other.mVisible);
}

TEST_F(DrawablePowerupTest, AVisiblePowerUpIsPlacedAndCastsAShadowSizedByItsHeight)
{
    OneObjectWorld world(DrawablePowerup::SlotHash(7));
    DrawablePowerup d;
    d.mVisible = true;
    d.mRadius = 2.0f;
    d.mScale = 0.5f;
    // A full turn is 65536 units, so 0x4000 is a quarter turn about z. The quaternion's z is the
    // sine of half that angle, the square root of 0.5.
    d.mOrientation = 0x4000;
    d.mPosition = {10.0f, 20.0f, 5.0f};
    d.Render(7);
    EXPECT_NE(0u, world.mObject.m_uObjectFlags & eOF_VISIBLE);
    EXPECT_EQ(10.0f, world.mObject.m_translation.x);
    EXPECT_EQ(0.5f, world.mObject.m_scale);
    EXPECT_NEAR(std::sqrt(0.5f), world.mObject.m_orientation.z, 1e-4f);
    // Reading the matrix shows that the render also marks it as stale; setting the translation
    // alone would leave the old matrix in use.
    EXPECT_EQ(20.0f, world.mObject.GetWorldMatrix().GetTranslation().y);

    // Halfway up its 10 units: alpha 150/2 + 48/2 = 99, half-size 1.75 r / 2 + 4 r / 2 = 2.875 r.
    const std::vector<const glModelPacket*> shadow = ViewPackets(GLV_Unshadowed);
    ASSERT_EQ(1u, shadow.size());
    EXPECT_EQ(99, PacketColour(*shadow[0], 0).c[3]);
    f32 minX = 1e9f, maxX = -1e9f;
    // The width is taken over all vertices, so the check does not depend on their order. The
    // half-size is 2.875 * 2 = 5.75, giving 4.25 to 15.75; the scale of 0.5 has no part in it.
    for (int v = 0; v < shadow[0]->numVertices; ++v) {
        minX = std::min(minX, PacketPosition(*shadow[0], v).x);
        maxX = std::max(maxX, PacketPosition(*shadow[0], v).x);
    }
    EXPECT_FLOAT_EQ(10.0f - 2.875f * 2.0f, minX);
    EXPECT_FLOAT_EQ(10.0f + 2.875f * 2.0f, maxX);

    // An empty slot hides the object and draws no shadow.
    gl_ViewStartup();
    d.mVisible = false;
    d.Render(7);
    EXPECT_EQ(0u, world.mObject.m_uObjectFlags & eOF_VISIBLE);
    EXPECT_TRUE(ViewPackets(GLV_Unshadowed).empty());
}

TEST_F(DrawablePowerupTest, FollowsTheObjectsRegisteredUnderASlotAsTheWorldChanges)
{
    World world("test");
    WorldManager::s_World = &world;
    DrawableModel first, second;
    first.m_uObjectFlags |= eOF_VISIBLE;
    second.m_uObjectFlags |= eOF_VISIBLE;
    // A hidden drawable serves as a probe: its render clears eOF_VISIBLE on whatever object it
    // finds under the slot, so the flag shows which object was reached.
    const DrawablePowerup hidden;
    hidden.Render(3); // no object yet
    world.AddDrawableObject(DrawablePowerup::SlotHash(3), &first);
    hidden.Render(3);
    EXPECT_EQ(0u, first.m_uObjectFlags & eOF_VISIBLE) << "an object registered after an earlier render";
    world.AddDrawableObject(DrawablePowerup::SlotHash(3), &second);
    hidden.Render(3);
    EXPECT_EQ(0u, second.m_uObjectFlags & eOF_VISIBLE) << "the newer of two under the name";
    // Both flags are set again so that the next render could clear them. That both survive shows
    // that the removal left neither object under the name.
    first.m_uObjectFlags |= eOF_VISIBLE;
    second.m_uObjectFlags |= eOF_VISIBLE;
    world.RemoveDrawableObject(DrawablePowerup::SlotHash(3));
    hidden.Render(3);
    EXPECT_NE(0u, first.m_uObjectFlags & eOF_VISIBLE) << "a forgotten object is left alone";
    EXPECT_NE(0u, second.m_uObjectFlags & eOF_VISIBLE);
    {
        // The same slot now has to resolve to this world's object, so a result remembered from the
        // first world must not be reused.
        OneObjectWorld other(DrawablePowerup::SlotHash(3));
        other.mObject.m_uObjectFlags |= eOF_VISIBLE;
        hidden.Render(3);
        EXPECT_EQ(0u, other.mObject.m_uObjectFlags & eOF_VISIBLE) << "another world";
    }
    WorldManager::s_World = nullptr;
}

TEST(DrawablePowerup, BlendsWithTheThirdIntervalsFactorOnlyWhileBothAreThere)
{
    DrawablePowerup a, b, out;
    a.mVisible = b.mVisible = true;
    a.mType = 1;
    b.mType = 2;
    a.mOrientation = 65000;
    b.mOrientation = 500;
    b.mPosition = {4.0f, 0.0f, 0.0f};
    // Just the third factor is non-zero, so a blend that used one of the others would return the
    // first state unchanged.
    const f32 blend[3] = {0.0f, 0.0f, 0.5f};
    out.Blend(blend, a, b);
    EXPECT_EQ(1, out.mType);
    // Angles blend the short way round through the wrap at 65536: from 65000 to 500 is 1036 units,
    // and half of that is 518. A plain average would give 32750, nearly the opposite direction.
    EXPECT_EQ(65518, out.mOrientation);
    EXPECT_EQ(2.0f, out.mPosition.x);
    b.mVisible = false;
    b.mPosition = {8.0f, 0.0f, 0.0f};
    out.Blend(blend, a, b);
    EXPECT_FALSE(out.mVisible);
    EXPECT_EQ(2.0f, out.mPosition.x) << "an invisible blend keeps the last values";
}

TEST_F(DrawablePowerupTest, APieceFadesOverItsLastSecondAndDifferentModelsBlendInvisible)
{
    ExplosionFragment piece;
    piece.mFragmentModelHash = 0xABC;
    piece.mStationaryTransform = std::make_unique<zkMatrix4>();
    piece.mStationaryTransform->SetIdentity();
    piece.mStationaryTransform->SetTranslation({1.0f, 0.0f, 3.0f});
    SidelineExplodableManager::Update(0.0f); // the handle table
    SidelineExplodableManager::SetFragmentForHandle(3, &piece);
    // The opacity is the remaining life in seconds, capped at 1. A piece with no life left is
    // still grabbed as visible, with an opacity of 0.
    const struct {
        f32 life, opacity;
    } cases[] = {{5.0f, 1.0f}, {1.0f, 1.0f}, {0.25f, 0.25f}, {0.0f, 0.0f}};
    DrawableExplosionFragment d;
    d.mID = 3;
    for (const auto& c : cases) {
        piece.mfRemainingLifespan = c.life;
        d.Grab();
        EXPECT_TRUE(d.mVisible);
        EXPECT_FLOAT_EQ(c.opacity, d.mOpacity) << c.life;
    }
    DrawableExplosionFragment none;
    none.mID = 4;
    none.Grab();
    EXPECT_FALSE(none.mVisible);

    DrawableExplosionFragment other, out;
    other.mID = 3;
    // The first drawable copied the old hash when it grabbed the piece, so changing the hash now
    // gives the two states different models for the same handle.
    piece.mFragmentModelHash = 0xDEF;
    other.Grab();
    const f32 blend[3] = {0.0f, 0.0f, 0.5f};
    out.Blend(blend, d, other);
    EXPECT_FALSE(out.mVisible);
    // Blending two matching states into the same output makes it visible again, so the earlier
    // mismatch leaves no lasting mark.
    out.Blend(blend, d, d);
    EXPECT_TRUE(out.mVisible);
    EXPECT_EQ(0xABCu, out.mFragmentModelHash);
}

TEST_F(DrawablePowerupTest, APieceIsPlacedWithItsTranslucency)
{
    OneObjectWorld world(0xABC);
    DrawableExplosionFragment d;
    d.mVisible = true;
    // The piece has no slot name; its model's hash is the key under which the world object is
    // found.
    d.mFragmentModelHash = 0xABC;
    d.mOpacity = 0.25f;
    d.mPosition = {1.0f, 2.0f, 3.0f};
    d.Render();
    EXPECT_EQ(0.25f, world.mObject.m_translucency);
    EXPECT_EQ(3.0f, world.mObject.m_translation.z);
    // An opacity above 1 is limited to 1 on its way to the object.
    d.mOpacity = 1.5f;
    d.Render();
    EXPECT_EQ(1.0f, world.mObject.m_translucency);
}
