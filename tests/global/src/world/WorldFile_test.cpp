// The world file as the world reads it (objects, lights, both helper forms, physics, damaged files), the light
// blocks it publishes every frame, and its culled, faded draw.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "global/src/ai/cField.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/world/FlareHandler.h"
#include "global/src/world/WorldFileFormat.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/render/RenderTestModel.h"
#include "tools/world/WldWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A world file loaded from a 32-byte aligned copy.
bool Load(World& world, const std::vector<u8>& bytes)
{
    // One byte more than the data, so that the empty file in the damage test still asks for a
    // block of non-zero size.
    u8* block = static_cast<u8*>(zkMalloc(bytes.size() + 1, 32, false));
    // An empty vector may give a null data pointer, which memcpy must not be handed even for 0
    // bytes.
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    const bool ok = world.LoadObjectDataFromMemory(block, static_cast<u32>(bytes.size()), "test.wld");
    // The block is freed as soon as loading returns, and the tests go on using the world. Nothing
    // the world keeps may therefore point into the file's bytes.
    zkFree(block);
    return ok;
}

WldLight Light(u32 hash, f32 intensity, u32 flags = 0)
{
    WldLight l;
    l.mName = "light";
    l.mHash = hash;
    l.mIntensity = intensity;
    l.mEmitFlags = flags;
    l.mColour[0] = 1.0f;
    l.mColour[1] = 0.5f;
    l.mColour[2] = 0.25f;
    l.mAttenuationStart = 3.0f;
    l.mAttenuationEnd = 9.0f;
    // The light's world x equals its hash, so a test can tell from a published record's position
    // which light it came from.
    l.mMatrix[12] = static_cast<f32>(hash);
    return l;
}

// The records of a light block.
template <typename R>
std::vector<R> Records(GLUserBlock* block)
{
    std::vector<R> out;
    // A block that wasn't published reads as no records, so callers can check the size without
    // testing for null.
    if (block == nullptr)
        return out;
    const u8* p = static_cast<const u8*>(glUserGetData(block));
    u32 count;
    // The block is a 32-bit count followed directly by the records. Both are copied out bytewise,
    // since the records start 4 bytes in and may not be aligned for their type.
    std::memcpy(&count, p, sizeof(count));
    out.resize(count);
    std::memcpy(out.data(), p + sizeof(u32), count * sizeof(R));
    return out;
}

class WorldFileTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // The objects in the test files name this model, and an object whose model isn't in the
        // inventory is left out of the world.
        glInventory->AddModel(zkStringLowerHash("stadium/pitch"), mModel.Model());
        // The flare handler is a singleton shared by all tests. It is emptied before and after
        // each one, so that the flare counts start from zero.
        FlareHandler::Instance()->Cleanup();
    }
    void TearDown() override
    {
        FlareHandler::Instance()->Cleanup();
        cCameraManager::Shutdown();
        RenderFixture::TearDown();
    }

    RenderTestModel mModel;
    // The world's name is the prefix of the names in the files, as in "Level/FieldCorner".
    World mWorld{"Level"};
};

TEST_F(WorldFileTest, LightsAreNumberedByHashAndPublishedNewestHashFirst)
{
    WldFile file;
    // The file order 30, 10, 20 differs from both orders expected below: bits go up with the hash,
    // and the published records go down with it.
    file.mLights = {Light(30, 1.0f, LF_SHADOW), Light(10, 2.0f, LF_SPECULAR), Light(20, 0.5f, LF_NOATTENUATION)};
    ASSERT_TRUE(Load(mWorld, WriteWorldFile(file)));
    const auto& lights = mWorld.GetLights();
    ASSERT_EQ(3u, lights.size());
    EXPECT_EQ(1u, lights.at(10)->m_bit);
    EXPECT_EQ(2u, lights.at(20)->m_bit);
    EXPECT_EQ(4u, lights.at(30)->m_bit);
    EXPECT_EQ(0.0f, lights.at(10)->m_colour[3]);

    mWorld.CreateLightUserData();
    const auto records = Records<GLLightUserData>(mWorld.m_pLightData);
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(30.0f, records[0].worldPosition[0]);
    EXPECT_EQ(20.0f, records[1].worldPosition[0]);
    EXPECT_EQ(10.0f, records[2].worldPosition[0]);
    EXPECT_EQ(3.0f, records[0].innerRadius);
    EXPECT_EQ(9.0f, records[0].outerRadius);
    // Light 20 carries the flag for no attenuation, so its radii are published as 0 although the
    // file gives 3 and 9.
    EXPECT_EQ(0.0f, records[1].innerRadius) << "no attenuation";
    EXPECT_EQ(0.0f, records[1].outerRadius);
    EXPECT_EQ(0.5f, records[1].colour[1]);

    // The intensity block: the colour's luminance in red, alpha 1.
    const auto intensity = Records<GLLightUserData>(mWorld.m_pIntensityData);
    ASSERT_EQ(3u, intensity.size());
    // For the colour (1, 0.5, 0.25) this is 0.3 + 0.295 + 0.0275 = 0.6225.
    EXPECT_FLOAT_EQ(0.3f + 0.59f * 0.5f + 0.11f * 0.25f, intensity[0].colour[0]);
    EXPECT_EQ(0.0f, intensity[0].colour[1]);
    EXPECT_EQ(1.0f, intensity[0].colour[3]);
    EXPECT_EQ(3u, Records<GLLightUserData>(mWorld.m_pIntensityPerm).size());

    // The specular block: the light's direction to the origin, exponent 64; a packet's gloss sets its own.
    const auto specular = Records<GLSpecularUserData>(mWorld.m_pSpecularData);
    // Of the three lights only 10 is flagged specular, so this block has one record while the
    // others have three.
    ASSERT_EQ(1u, specular.size());
    // The direction isn't normalised: from x = 10 to the origin it is -10.
    EXPECT_EQ(-10.0f, specular[0].worldDirection[0]);
    EXPECT_EQ(2.0f, specular[0].intensity);
    EXPECT_EQ(64.0f, specular[0].exponent);
    // Of these two settings the higher gloss gives the lower exponent, and neither gives the
    // default 64.
    const struct { u32 gloss; f32 exponent; } cases[] = {{63, 8.0f}, {0, 136.0f}};
    for (const auto& c : cases) {
        mModel.SetGloss(c.gloss);
        const auto custom = Records<GLSpecularUserData>(mWorld.GetCustomSpecularData(&mModel.Packet(), false));
        ASSERT_EQ(1u, custom.size());
        EXPECT_FLOAT_EQ(c.exponent, custom[0].exponent) << c.gloss;
    }

    // The shadow light is the nearest of the shadow casters.
    EXPECT_EQ(lights.at(30).get(), mWorld.GetShadowLight(zkVector3{{{0.0f, 0.0f, 0.0f}}}, 0.0f));
}

TEST_F(WorldFileTest, AFaintLightIsNoSourceAndEffectLightsFollowTheWorldLights)
{
    WldFile file;
    file.mLights = {Light(5, 0.005f)};
    ASSERT_TRUE(Load(mWorld, WriteWorldFile(file)));
    // The file gives this light no flags; loading adds this one because an intensity of 0.005 is
    // too faint.
    EXPECT_NE(0u, mWorld.GetLights().at(5)->m_emitFlags & LF_NOLIGHT);
    mWorld.CreateLightUserData();
    EXPECT_EQ(nullptr, mWorld.m_pLightData);
    EXPECT_EQ(nullptr, mWorld.m_pIntensityData);
    EXPECT_EQ(nullptr, mWorld.m_pSpecularData);
    // Unlike the three blocks above, this one is still published, with a single record, when no
    // light counts as a source.
    ASSERT_EQ(1u, Records<GLLightUserData>(mWorld.m_pSTSIntensity).size());
    EXPECT_EQ(-1.0f, Records<GLLightUserData>(mWorld.m_pSTSIntensity)[0].worldPosition[2]);
    EXPECT_EQ(0.0f, Records<GLLightUserData>(mWorld.m_pPlayerNISLightData)[0].colour[1]);

    World lit;
    WldFile one;
    one.mLights = {Light(7, 1.0f)};
    ASSERT_TRUE(Load(lit, WriteWorldFile(one)));
    EffectsLight effect;
    effect.m_fRadius = 4.0f;
    // In bytes: blue 51 / 255 = 0.2, and the alpha 102 / 255 = 0.4, which is doubled to give the
    // published intensity of 0.8.
    effect.m_Colour = zkColour{{255, 0, 51, 102}};
    EmissionManager::Render(); // clears the frame's effect lights
    // Added after the clearing call and before the light blocks are built. In another order the
    // effect light would be missing from them.
    EmissionManager::AddEffectsLight(effect);
    lit.CreateLightUserData();
    const auto records = Records<GLLightUserData>(lit.m_pLightData);
    ASSERT_EQ(2u, records.size());
    EXPECT_FLOAT_EQ(2.0f * 102.0f / 255.0f, records[1].intensity);
    EXPECT_EQ(4.0f, records[1].outerRadius);
    EXPECT_FLOAT_EQ(0.2f, records[1].colour[2]);
    // As a luminance this colour would read about 0.32 in red. The 1 shows that the conversion is
    // applied to the world's own lights and not to this one.
    EXPECT_FLOAT_EQ(1.0f, Records<GLLightUserData>(lit.m_pIntensityData)[1].colour[0]) << "effect lights keep colour";
    // Clears the effect light again, so that it doesn't turn up in a later test's blocks.
    EmissionManager::Render();
}

TEST_F(WorldFileTest, LightsPastTheThirtySecondGetNoBit)
{
    WldFile file;
    // Hashes 1 to 33 are numbered in order, so light n gets bit n - 1. Light 32 takes the top bit
    // of the 32-bit mask, and nothing is left for light 33.
    for (u32 i = 1; i <= 33; ++i)
        file.mLights.push_back(Light(i, 1.0f));
    // Capturing starts before the load, which is when the warning is printed.
    zkCapturePrints prints;
    ASSERT_TRUE(Load(mWorld, WriteWorldFile(file)));
    EXPECT_EQ(0x80000000u, mWorld.GetLights().at(32)->m_bit);
    EXPECT_EQ(0u, mWorld.GetLights().at(33)->m_bit);
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: "));
}

TEST_F(WorldFileTest, HelpersBecomePointsFlaresAndEffects)
{
    WldFile file;
    WldHelper flash{"Level/FX_Camera_Flash01", 0, true, kWldIdentity};
    WldHelper halo{"Level/flare_Halo_2", 0, true, kWldIdentity};
    // The first matrix element, the scale along x, becomes the size of the halo.
    halo.mMatrix[0] = 4.0f;
    WldHelper glow{"Level/flare_glow_1", 0, true, kWldIdentity};
    WldHelper point{"Level/FieldCorner", 0, true, kWldIdentity};
    point.mMatrix[12] = 20.0f;
    WldHelper first{"CornerFlag", 0, false, kWldIdentity};
    WldHelper sparks{"fx_persistent_sparks_01", 0, false, kWldIdentity};
    file.mHelpers = {flash, halo, glow, point, first, sparks};
    ASSERT_TRUE(Load(mWorld, WriteWorldFile(file)));

    const HelperObject* f = mWorld.FindHelperObject(zkStringLowerHash("Level/FX_Camera_Flash01"));
    ASSERT_NE(nullptr, f);
    // The camera flash is looked up by its full name but stored without the world's prefix. The
    // plain point further down keeps its prefix.
    EXPECT_STREQ("FX_Camera_Flash01", f->m_szName);
    EXPECT_EQ(nullptr, mWorld.FindHelperObject(zkStringLowerHash("Level/flare_Halo_2")));
    EXPECT_EQ(nullptr, mWorld.FindHelperObject(zkStringLowerHash("Level/flare_glow_1")));
    ASSERT_EQ(1u, FlareHandler::Instance()->Halos().size());
    EXPECT_EQ(4.0f, FlareHandler::Instance()->Halos()[0].size);
    EXPECT_EQ(1u, FlareHandler::Instance()->Glows().size());
    const HelperObject* corner = mWorld.FindHelperObject(zkStringLowerHash("Level/FieldCorner"));
    ASSERT_NE(nullptr, corner);
    EXPECT_STREQ("Level/FieldCorner", corner->m_szName);
    // Element 12 of the file's matrix arrives as m41, the x of the translation.
    EXPECT_EQ(20.0f, corner->m_worldMatrix.m41);
    EXPECT_NE(nullptr, mWorld.FindHelperObject(zkStringLowerHash("CornerFlag")));
    EXPECT_EQ(nullptr, mWorld.FindHelperObject(zkStringLowerHash("fx_persistent_sparks_01")));
    // Six helpers were written; the halo, the glow and the sparks are turned into other things,
    // which leaves three.
    EXPECT_EQ(3u, mWorld.GetHelpers().size()) << "flares and the effect make no points";
}

TEST_F(WorldFileTest, ObjectsBecomeDrawablesOfTheirKind)
{
    WldFile file;
    // The creation flags choose the class: 0 a plain model, 0x3 a skinned one, 0x1 a shadow and
    // 0x20 an animated one. All four use the same model, so nothing else can cause the difference.
    const struct { const char* name; u32 flags; } objects[] = {
        {"plain", 0}, {"skinned", 0x3}, {"shadow", 0x1}, {"animated", 0x20}};
    for (const auto& o : objects) {
        WldObject w;
        w.mName = o.name;
        w.mModel = "stadium/pitch";
        w.mCreationFlags = o.flags;
        w.mRadius = 2.5f;
        w.mRenderLayer = 3;
        w.mMatrix[13] = 7.0f;
        file.mObjects.push_back(w);
    }
    WldObject missing;
    missing.mName = "nomodel";
    // No such model is in the inventory. The object is dropped, but the load as a whole must still
    // succeed.
    missing.mModel = "stadium/none";
    file.mObjects.push_back(missing);
    file.mPhysics.resize(2);
    // The radius is set on the second element alone, so reading it back at index 1 also proves
    // that the order is kept.
    file.mPhysics[1].mRadius = 0.5f;
    ASSERT_TRUE(Load(mWorld, WriteWorldFile(file)));

    DrawableObject* plain = mWorld.FindDrawableObject(zkStringLowerHash("plain"));
    ASSERT_NE(nullptr, dynamic_cast<DrawableModel*>(plain));
    EXPECT_EQ(eOF_VISIBLE, plain->m_uObjectFlags);
    EXPECT_EQ(2.5f, plain->m_fBoundingRadius);
    EXPECT_EQ(3u, plain->m_uRenderLayer);
    EXPECT_EQ(7.0f, plain->GetWorldMatrix().m42);
    EXPECT_EQ(&mWorld, plain->m_pWorldContext);
    DrawableObject* skinned = mWorld.FindDrawableObject(zkStringLowerHash("skinned"));
    EXPECT_NE(nullptr, dynamic_cast<DrawableSkinModel*>(skinned));
    // A skinned object is marked dynamic as well as visible; the plain one above is just visible.
    EXPECT_EQ(eOF_VISIBLE | eOF_DYNAMIC, skinned->m_uObjectFlags);
    EXPECT_NE(nullptr, dynamic_cast<DrawableShadow*>(mWorld.FindDrawableObject(zkStringLowerHash("shadow"))));
    EXPECT_NE(nullptr, dynamic_cast<DrawableTmModel*>(mWorld.FindDrawableObject(zkStringLowerHash("animated"))));
    EXPECT_EQ(nullptr, mWorld.FindDrawableObject(zkStringLowerHash("nomodel")));
    ASSERT_NE(nullptr, mWorld.m_pPhysicsData);
    ASSERT_EQ(2u, mWorld.m_pPhysicsData->physicsElementCount);
    EXPECT_EQ(0.5f, mWorld.m_pPhysicsData->pPhysicsElements[1].fRadius);
}

TEST_F(WorldFileTest, AShinyPacketMarksTheObjectUnlessFresnel)
{
    // The bit is set on the packet of the model that both objects share, so it must be in place
    // before the load, which looks at the packets to decide.
    mModel.Packet().state.texconfig |= 0x10;
    WldFile file;
    WldObject shiny{"shiny", 0, "stadium/pitch"};
    // This object already carries the fresnel flag from the file. It must come back unchanged,
    // without the shiny flag added.
    WldObject fresnel{"fresnel", 0, "stadium/pitch", 0xFFFFFFFFu, eOC_FRESNEL};
    file.mObjects = {shiny, fresnel};
    ASSERT_TRUE(Load(mWorld, WriteWorldFile(file)));
    EXPECT_EQ(eOC_SHINY, mWorld.FindDrawableObject(zkStringLowerHash("shiny"))->m_uObjectCreationFlags);
    EXPECT_EQ(eOC_FRESNEL, mWorld.FindDrawableObject(zkStringLowerHash("fresnel"))->m_uObjectCreationFlags);
}

TEST_F(WorldFileTest, DamagedFilesAreRejected)
{
    WldFile file;
    file.mObjects = {WldObject{"plain", 0, "stadium/pitch"}};
    file.mLights = {Light(3, 1.0f)};
    file.mHelpers = {WldHelper{"Level/Point", 0, true, kWldIdentity}};
    const std::vector<u8> good = WriteWorldFile(file);
    // Offsets: outer header 0, object chunk header 8, its record 16..240, light header 240.
    const struct {
        const char* what;
        std::vector<u8> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut inside the object record", std::vector<u8>(good.begin(), good.begin() + 100)},
        {"object record short", [&] {
             std::vector<u8> b = good;
             // The size is stored high byte first, so these four bytes read as 100, while the
             // record really takes 240 - 16 = 224.
             b[12] = 0; b[13] = 0; b[14] = 0; b[15] = 100; // the record says 100 bytes
             return b;
         }()},
        {"a chunk longer than the file", [&] {
             std::vector<u8> b = good;
             // Byte 244 is the top byte of the light chunk's size, so the chunk now claims at
             // least 0x7F000000 bytes, far more than the file holds.
             b[244] = 0x7F;
             return b;
         }()},
    };
    for (const auto& c : cases) {
        // A new world for each case, so that nothing read from one damaged file can affect the
        // next.
        World world("Level");
        zkCapturePrints prints;
        EXPECT_FALSE(Load(world, c.bytes)) << c.what;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << c.what;
    }
    World whole("Level");
    // The undamaged bytes load, so the rejections above come from the damage and not from the file
    // itself.
    EXPECT_TRUE(Load(whole, good));
}

TEST_F(WorldFileTest, GenericNamesSitBehindTheWorldName)
{
    EXPECT_EQ(zkStringLowerHash("level/netmesh"), mWorld.GetHashIdForGenericName("NetMesh"));
    // The prefix is skipped and the generic name only has to match the start of the rest, so the
    // trailing 02 doesn't count.
    EXPECT_EQ(0, mWorld.CompareNameToGenericName("Level/fx_camera_flash02", "fx_camera_flash"));
    EXPECT_NE(0, mWorld.CompareNameToGenericName("Level/goal", "fx_camera_flash"));
    EXPECT_NE(0, mWorld.CompareNameToGenericName("Lev", "fx")) << "a short name is compared whole";
}

// ---- Drawing ----

class WorldRenderTest : public WorldFileTest {
protected:
    DrawableModel& Add(const char* name, f32 x, f32 radius)
    {
        auto d = std::make_unique<DrawableModel>();
        d->m_pModel = mModel.Model();
        d->m_matWorld.SetTranslation(zkVector3{{{x, 0.0f, 0.0f}}});
        d->m_fBoundingRadius = radius;
        // Taken before the pointer is moved into the world, which then owns the object. The
        // reference is good for as long as the world keeps it.
        DrawableModel& ref = *d;
        mWorld.AddOwnedDrawable(zkStringLowerHash(name), std::move(d));
        return ref;
    }
    void Render()
    {
        // Freezing keeps Render from working out the planes from the camera, which would overwrite
        // the one set by hand in SetUp.
        World::sbFreezeFrustum = true;
        mWorld.Render();
        World::sbFreezeFrustum = false;
    }
    void SetUp() override
    {
        WorldFileTest::SetUp();
        // One plane: x <= 10 is inside.
        mWorld.m_frustumPlane[0][0] = -1.0f;
        // The plane's value at x is 10 - x. An object is culled when that is below minus its
        // radius: 12 with radius 2 gives -2 and stays, 12.001 falls just outside.
        mWorld.m_frustumPlane[0][3] = 10.0f;
    }
};

TEST_F(WorldRenderTest, CullsBeyondTheRadiusAndReportsCulledObjectsOpaque)
{
    DrawableModel& edge = Add("edge", 12.0f, 2.0f);
    DrawableModel& beyond = Add("beyond", 12.001f, 2.0f);
    DrawableModel& always = Add("always", 50.0f, 1.0f);
    always.m_uObjectFlags |= eOF_NEVER_CULLED;
    DrawableModel& hidden = Add("hidden", 0.0f, 1.0f);
    hidden.m_uObjectFlags &= ~eOF_VISIBLE;
    DrawableModel& master = Add("master", 0.0f, 1.0f);
    master.m_uObjectFlags |= eOF_NOT_DRAWN_BY_WORLD;
    // Both start at half translucency, so the value of 1 found afterwards must have been written
    // by Render.
    beyond.m_translucency = hidden.m_translucency = 0.5f;
    Render();
    // Edge, beyond and always are counted. Hidden isn't visible, and master is left for someone
    // else to draw, so neither is submitted.
    EXPECT_EQ(3u, mWorld.m_uNumSubmitted) << "the visible ones the world draws";
    EXPECT_EQ(2u, mWorld.m_uNumDrawn) << "edge and always";
    EXPECT_EQ(1.0f, beyond.m_translucency);
    EXPECT_EQ(1.0f, hidden.m_translucency);
    EXPECT_EQ(2u, ViewPackets(GLV_Shadowed).size());
    (void)edge;
}

TEST_F(WorldRenderTest, DebugSwitchesDrawBoundingSpheresAndCullingFigures)
{
    // This sphere model has two packets, so one drawn sphere shows up as two packets in the view.
    RenderTestModel sphere(2);
    glInventory->AddModel(zkStringHash("debug/sphere"), sphere.Model());
    Add("drawn", 3.0f, 2.5f);
    Add("culled", 20.0f, 1.0f);
    Render();
    EXPECT_TRUE(ViewPackets(GLV_Unshadowed).empty()) << "switches off: no spheres";
    EXPECT_TRUE(ViewPackets(GLV_Debug).empty()) << "switches off: no figures";

    World::sbShowBoundingSpheres = World::sbShowCullingInfo = true;
    Render();
    // The switches are static and would stay on for later tests, so they are turned off right
    // after the frame.
    World::sbShowBoundingSpheres = World::sbShowCullingInfo = false;
    const auto spheres = ViewPackets(GLV_Unshadowed);
    ASSERT_EQ(2u, spheres.size()) << "one copy of the sphere, for the drawn object only";
    for (const glModelPacket* p : spheres) {
        EXPECT_EQ(glGetTexture("global/white50percent"), p->state.texture[GLTT_Diffuse]);
        EXPECT_EQ(1u, glGetRasterState(p->state.raster, GLS_AlphaBlend));
        zkMatrix4 m;
        ASSERT_TRUE(glGetMatrix(p->state.matrix, m));
        // The sphere is scaled by the object's bounding radius and moved to its position, here 2.5
        // and x = 3.
        EXPECT_EQ(2.5f, m.m11);
        EXPECT_EQ(2.5f, m.m22);
        EXPECT_EQ(2.5f, m.m33);
        EXPECT_EQ(3.0f, m.m41);
    }
    // "2 submitted, 1 culled, 1 ( 50.00% )drawn": one quad per character cell.
    int corners = 0;
    for (const glModelPacket* p : ViewPackets(GLV_Debug))
        corners += p->numVertices;
    EXPECT_EQ(4 * std::strlen("2 submitted, 1 culled, 1 ( 50.00% )drawn"), static_cast<size_t>(corners));
}


TEST_F(WorldRenderTest, OccludersFadeToATenthAndGameplayHidesMarkedObjects)
{
    // A camera behind the +x goal line: the wall just in front of it hides the field.
    auto* behindGoal = new MatrixEffectCam;
    const zkVector3 behind = {{{cField::GetGoalLineX(1u) + 5.0f, 0.0f, 2.0f}}};
    behindGoal->Reset(behind, behind, behind);
    cCameraManager::PushCamera(behindGoal);
    DrawableModel& wall = Add("wall", cField::GetGoalLineX(1u) + 4.0f, 1.0f);
    // The wall stands beyond the plane that SetUp places at x = 10. Moving the plane out to 100
    // keeps it from being culled, since it is the fade that is tested here.
    mWorld.m_frustumPlane[0][3] = 100.0f;
    wall.m_uObjectCreationFlags = eOC_FADE_WHEN_OCCLUDING;
    DrawableModel& roof = Add("roof", 0.0f, 1.0f);
    roof.m_uObjectCreationFlags = eOC_HIDE_IN_GAMEPLAY;
    // The wall loses 1/32 a frame: 28 frames take 0.875 off and leave 0.125. The next would give
    // 0.09375, so it stops at the floor of 0.1.
    for (int frame = 0; frame < 28; ++frame)
        Render();
    EXPECT_FLOAT_EQ(0.125f, wall.m_translucency);
    Render();
    EXPECT_FLOAT_EQ(0.1f, wall.m_translucency);
    Render();
    EXPECT_FLOAT_EQ(0.1f, wall.m_translucency);
    EXPECT_EQ(1.0f, roof.m_translucency) << "no gameplay camera";

    // With the effect camera gone and the manager started afresh, the roof's flag takes effect,
    // and it vanishes in one frame instead of fading.
    cCameraManager::Remove(eCameraType_MatrixEffect, true);
    cCameraManager::Startup();
    Render();
    EXPECT_EQ(0.0f, roof.m_translucency);
    // No frame is rendered between this call and the check, so the switch itself has to make the
    // roof opaque again.
    mWorld.HandleCameraSwitch();
    EXPECT_EQ(1.0f, roof.m_translucency);
}

} // namespace
