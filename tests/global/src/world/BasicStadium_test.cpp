// The stadium: what it reads from its level name, the default disc's stadiums loaded whole, the settings its ini
// files give (net softness, invisible blockers, pitch terrain), the skybox and cloud turns and the goal light.
#include "global/src/world/BasicStadium.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "global/src/ai/cField.h"
#include "global/src/physics/PhysicsNet.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/Terrain.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/render/RenderTestModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Checks how a stadium sets itself up and moves, either by loading whole stadiums from the source
// tree's disc or by initialising a bare BasicStadium from small ini files on a temporary disc. The
// fixture switches the disc root and puts back the static settings that a stadium changes, so one
// test's stadium does not affect the next. Events go straight to the stadium's static handler,
// without an event manager. The last test covers the terrain table that the pitch setting and the
// effects look things up in.
constexpr f32 kTwoPi = 6.283185307179586f;

class BasicStadiumTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        UseDisc(ZK_SOURCE_DIR "/data");
        TerrainInitialize();
    }
    void TearDown() override
    {
        // The world goes first, while its own disc and settings are still in place; only then are
        // the saved values written back.
        WorldManager::DestroyWorld();
        PhysicsNet::sfWallSoftness = mSavedSoftness;
        NetMesh::s_bAnimatedNetMeshEnabled = mSavedAnimatedNets;
        EmissionManager::Shutdown();
        UseDisc("data");
        glx_SetFog(-1); // the stadiums' fog presets stay set otherwise
        if (!mTempDisc.empty())
            std::filesystem::remove_all(mTempDisc);
        RenderFixture::TearDown();
    }

    static void UseDisc(const char* root)
    {
        DVDSetRoot(root);
        // Run after each change of root, so that files opened later are looked for on the new
        // disc.
        zkInitFileSystem();
    }

    // A disc of its own holding only the given ini files, made the current disc.
    void UseIniDisc(std::initializer_list<std::pair<const char*, std::string>> files)
    {
        // The directory is made once per test and reused. A later call replaces the files it names
        // and leaves the others from earlier calls on the disc.
        if (mTempDisc.empty()) {
            std::string root = (std::filesystem::temp_directory_path() / "stadiumXXXXXX").string();
            // mkdtemp writes the final name over the X's in place, so it needs the string's own
            // buffer, and the path is stored only once the directory exists.
            ASSERT_NE(nullptr, mkdtemp(root.data()));
            mTempDisc = root;
        }
        // The stream is a temporary, so each file is flushed and closed before the disc is
        // switched.
        for (const auto& [name, text] : files)
            std::ofstream(std::filesystem::path(mTempDisc) / name) << text;
        UseDisc(mTempDisc.c_str());
    }

    // These initialisers run when the test object is made, before SetUp, and so hold the values
    // from before any stadium was loaded.
    f32 mSavedSoftness = PhysicsNet::sfWallSoftness;
    bool mSavedAnimatedNets = NetMesh::s_bAnimatedNetMeshEnabled;
    std::string mTempDisc;
};

// Only the id is filled in; the rest of the event is zero and the handler's second argument is
// null.
void SendEvent(u32 id)
{
    Event event{};
    event.m_uEventID = id;
    BasicStadium::BasicStadiumEventHandler(&event, nullptr);
}

} // namespace

// "zibbo_palace" gets the fog of "zibbo_stadium" and not that of "the_palace". Names without a
// preset, the empty one included, give -1 for the fog and 1420 s for the turn; only
// "super_stadium" has the faster 800 s.
TEST(BasicStadium, FogAndSkyboxTurnFollowTheBaseName)
{
    const struct {
        const char* base;
        int fog;
        f32 skyboxSeconds;
    } cases[] = {
        {"zibbo_stadium", 0, 1420.0f}, {"the_palace", 1, 1420.0f},    {"zibbo_palace", 0, 1420.0f},
        {"super_stadium", -1, 800.0f}, {"gorrik_stadium", -1, 1420.0f}, {"", -1, 1420.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(c.fog, BasicStadium::FogModeOf(c.base));
        EXPECT_EQ(c.skyboxSeconds, BasicStadium::SkyboxTurnSecondsOf(c.base));
    }
}

// Each stadium of the default disc loads whole and quietly: the sky, the field's helpers, the goals' sizes from
// the ini file, the terrain the effects use, the hidden extra balls and power-up masters, the goal nets' cloths.
TEST_F(BasicStadiumTest, LoadsTheDefaultDiscsStadiumsWhole)
{
    const struct {
        const char* level;
        eTerrain terrain;
    } cases[] = {{"Zibbo_Stadium", T_Grass}, {"Super_Stadium", T_Metal}, {"Brumm_Vessa", T_Wood}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Set to the opposite of what the load should leave, as is the goal light by event 4 on
        // the next line; otherwise the checks below could pass on a leftover value.
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        SendEvent(4);
        zkCapturePrints prints;
        ASSERT_TRUE(WorldManager::LoadWorld(c.level, false));
        const std::string out = prints.Take();
        EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
        EXPECT_EQ(std::string::npos, out.find("Warning: ")) << out;

        BasicStadium* stadium = BasicStadium::GetCurrentStadium();
        ASSERT_NE(nullptr, stadium);
        EXPECT_NE(nullptr, stadium->m_pSkyboxObject);
        EXPECT_NE(nullptr, stadium->m_pCloudsObject);
        EXPECT_EQ(2u, stadium->m_CameraFlashPositions.size());
        EXPECT_FALSE(BasicStadium::IsGoalLightEnabled()) << "a loaded stadium starts with its goal light off";
        EXPECT_TRUE(NetMesh::s_bAnimatedNetMeshEnabled) << "the stadium's nets are cloths";

        EXPECT_EQ(3.0f, cNet::GetNetWidth());
        EXPECT_EQ(1.8f, cNet::GetNetHeight());
        EXPECT_EQ(1.0f, PhysicsNet::sfPhysicsNetDepth) << "the goal walls get their ini sizes";
        EXPECT_EQ(3.0f, PhysicsNet::sfPhysicsNetWidth);

        EXPECT_EQ(c.terrain, stadium->GetTerrainType(zkVector3{}));
        EXPECT_EQ(GetTerrainHash(c.terrain), fxGetTerrain());

        // The extra balls must still be found as drawables with just their visible flag off. The
        // check on the match ball after this loop shows that the hiding is selective.
        for (const char* hidden : {"extra_ball_0", "extra_ball_1"}) {
            const DrawableObject* d = stadium->FindDrawableObject(zkStringHash(hidden));
            ASSERT_NE(nullptr, d) << hidden;
            EXPECT_EQ(0u, d->m_uObjectFlags & eOF_VISIBLE) << hidden;
        }
        const DrawableObject* ball = stadium->FindDrawableObject(zkStringLowerHash("gameplay/ball"));
        ASSERT_NE(nullptr, ball);
        EXPECT_NE(0u, ball->m_uObjectFlags & eOF_VISIBLE);
        // Each pass starts without a world, so nothing found for the next level can come from this
        // one.
        WorldManager::DestroyWorld();
    }
}

TEST_F(BasicStadiumTest, SkyboxAndCloudsTurnOnceInTheirTimes)
{
    ASSERT_TRUE(WorldManager::LoadWorld("Zibbo_Stadium", false));
    BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    ASSERT_NE(nullptr, stadium->m_pSkyboxObject);
    // A copy, because Update turns the object's own matrix and the checks need the starting one.
    const zkMatrix4 skyStart = stadium->m_pSkyboxObject->GetWorldMatrix();

    // A quarter of the skybox's 1420 s turn, in steps.
    for (int i = 0; i < 355; ++i)
        stadium->Update(1.0f);
    // 355 of 1420 seconds is a quarter turn, about 1.571. The clouds take 720 seconds, so they
    // have made about 0.493 of a turn, or 3.098.
    EXPECT_NEAR(kTwoPi / 4.0f, stadium->m_fSkyboxRotationAng, 1e-3f);
    EXPECT_NEAR(std::fmod(355.0f / 720.0f * kTwoPi, kTwoPi), stadium->m_fCloudRotationAng, 1e-3f);
    const zkMatrix4& sky = stadium->m_pSkyboxObject->GetWorldMatrix();
    // After a quarter turn the cosine term is zero and its size has moved to m12. Absolute values
    // are compared, so the direction of the turn is left open.
    EXPECT_NEAR(0.0f, sky.m11, 1e-3f) << "turned a quarter about z";
    EXPECT_NEAR(std::fabs(skyStart.m11), std::fabs(sky.m12), 1e-3f);
    EXPECT_EQ(skyStart.m43, sky.m43) << "the turn keeps the skybox's place";

    // Angles wrap below a whole turn.
    for (int i = 0; i < 1420; ++i)
        stadium->Update(1.0f);
    // 1775 seconds in all make 1.25 skybox turns, which must wrap to a quarter. The tolerance is
    // wider here because the rounding of many small additions adds up.
    EXPECT_LT(stadium->m_fSkyboxRotationAng, kTwoPi);
    EXPECT_NEAR(kTwoPi / 4.0f, stadium->m_fSkyboxRotationAng, 1e-2f);
    EXPECT_LT(stadium->m_fCloudRotationAng, kTwoPi);
}

TEST_F(BasicStadiumTest, GoalLightFollowsGoalAndKickOffEvents)
{
    // The light's state carries from step to step: 4 and 5 turn it on, 8 and 9 turn it off, and
    // the repeats show that an event for the state already held changes nothing.
    const struct {
        u32 event;
        bool on;
    } steps[] = {{4, true}, {5, true}, {4, true}, {8, false}, {9, false}, {4, true}, {8, false}};
    for (const auto& s : steps) {
        SendEvent(s.event);
        EXPECT_EQ(s.on, BasicStadium::IsGoalLightEnabled()) << "after event " << s.event;
    }
    // A null event must be accepted; the last step left the light off and it has to stay off.
    BasicStadium::BasicStadiumEventHandler(nullptr, nullptr);
    EXPECT_FALSE(BasicStadium::IsGoalLightEnabled());
}

// The ini files a stadium reads while it sets up: the goal wall softness (a negative value keeps the default),
// the invisible blockers numbered from 1 until the first gap, and the pitch's terrain by name.
TEST_F(BasicStadiumTest, IniFilesSetSoftnessBlockersAndTerrain)
{
    const struct {
        const char* softness;
        f32 expected;
    } softness[] = {{"0", 0.0f}, {"-0.5", 0.03f}, {"0.25", 0.25f}};
    for (const auto& s : softness) {
        SCOPED_TRACE(s.softness);
        // Reset on each pass, so the -0.5 case has to keep 0.03 and cannot pass with the 0 left by
        // the case before it.
        PhysicsNet::sfWallSoftness = 0.03f;
        // The keys begin with "level" in lower case although the stadium is made as "Level".
        UseIniDisc({{"GoalPostDimensions.ini", std::string("level physics net softness = ") + s.softness + "\n"},
                    {"Stadium.ini", "level pitch = wood\n"}});
        BasicStadium stadium("Level");
        EXPECT_TRUE(stadium.DoInitialize());
        EXPECT_EQ(s.expected, PhysicsNet::sfWallSoftness);
        EXPECT_EQ(T_Wood, stadium.GetTerrainType(zkVector3{}));
    }

    // Blockers 1, 2 and 4: the gap after 2 ends the search.
    RenderTestModel models[3];
    // Declared after the models, so it is destroyed before them; its drawables hold plain pointers
    // to those models.
    BasicStadium stadium("Level");
    const char* const names[] = {"level/InvisiblePoly01", "level/InvisiblePoly02", "level/InvisiblePoly04"};
    for (int i = 0; i < 3; ++i) {
        // Alpha test starts at 1 so that the 0 expected on a blocker is a visible change.
        glSetRasterState(models[i].Packet().state.raster, GLS_AlphaTest, 1);
        auto blocker = std::make_unique<DrawableModel>();
        blocker->m_pModel = models[i].Model();
        // The stadium takes over the drawable, while the model it points to still belongs to the
        // test.
        stadium.AddOwnedDrawable(zkStringLowerHash(names[i]), std::move(blocker));
    }
    // Names only Stadium.ini, so the goal file from the last softness case is still on this disc.
    UseIniDisc({{"Stadium.ini", "level pitch = lava\n"}});
    zkCapturePrints prints;
    EXPECT_TRUE(stadium.DoInitialize());
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: pitch \"lava\" is not a terrain"));
    const struct {
        eGLState field;
        u32 blocker;
    } fields[] = {{GLS_DepthWrite, 1}, {GLS_AlphaTest, 0}, {GLS_AlphaBlend, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        for (const auto& f : fields) {
            // The third model lies beyond the gap and must keep its state: alpha test as set
            // above, and the other fields as in the default raster state.
            const u32 untouched = f.field == GLS_AlphaTest ? 1u : glGetRasterState(GL_DEFAULT_RASTER_STATE, f.field);
            EXPECT_EQ(i < 2 ? f.blocker : untouched, glGetRasterState(models[i].Packet().state.raster, f.field));
        }
    }
    EXPECT_EQ(GetTerrainHash(T_Grass), fxGetTerrain()) << "an unknown pitch gives the effects grass";
}

TEST(Terrain, NamesAndHashesByType)
{
    TerrainInitialize();
    // Indexed by eTerrain, so the order must follow the enum, and a new terrain needs its name
    // added here.
    const char* const names[] = {"grass", "bluegrass", "concrete", "blueconcrete", "wood", "metal", "rubber"};
    for (s32 i = 0; i < T_Num; ++i) {
        const eTerrain t = static_cast<eTerrain>(i);
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(names[i], GetTerrainName(t));
        EXPECT_EQ(zkStringHash(names[i]), GetTerrainHash(t));
        EXPECT_EQ(t, FindTerrainByName(names[i]));
    }
    // The value just past the end, a negative one and a far one must be turned away without a
    // table read: no name and a hash of 0.
    for (const eTerrain outside : {T_Num, static_cast<eTerrain>(-1), static_cast<eTerrain>(100)}) {
        EXPECT_EQ(nullptr, GetTerrainName(outside));
        EXPECT_EQ(0u, GetTerrainHash(outside));
    }
    // The search is exact: another case, a missing letter or a trailing space gives T_Num, the
    // same answer as for an empty or null name.
    for (const char* name : {"Grass", "gras", "", "grass "})
        EXPECT_EQ(T_Num, FindTerrainByName(name)) << '"' << name << '"';
    EXPECT_EQ(T_Num, FindTerrainByName(nullptr));
}
