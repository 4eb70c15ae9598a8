// A match frame drawn by the replay manager through the whole back end on the executor, headless: two steps
// grabbed, the frame's blend drawn onto a character (its skin a red card), the ball (a blue card) and a goal net
// (a white cloth strip), seen from straight above over a black ground. The shown picture is checked against the
// colours and places worked out here.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/glapp/glApp.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/WorldManager.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/render/TopDownScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace top_down;

enum { kGround, kRedCard, kBlueCard, kModels };

// A flat square of half-size `r` at height z, one colour, white-textured, unlit.
GlgModel Card(u32 id, f32 r, f32 z, const u8 (&colour)[4])
{
    const s8 up[3] = {0, 0, 64};
    return Quad(id, V(0, 0, z), V(r, 0, 0), V(0, r, 0), colour, up, GLB_None, true);
}

std::vector<u8> SceneModels()
{
    const u8 black[4] = {0, 0, 0, 255};
    const u8 red[4] = {255, 0, 0, 255};
    const u8 blue[4] = {0, 0, 255, 255};
    GlgBundle bundle;
    bundle.m_models = {Card(1, 30.0f, 0.0f, black), Card(2, 2.0f, 1.0f, red), Card(3, 1.5f, 0.0f, blue)};
    return BuildModelFile({bundle}, false);
}

// The character's skin: the red card, posed nowhere (it stays where its model puts it).
class CardSkin : public GLSkinMesh {
public:
    explicit CardSkin(glModel* model) { pModel = model; }
    ~CardSkin() override { pModel = nullptr; }
    void ConnectToPose(cPoseAccumulator*) override {}
    void Pose(const cPoseAccumulator&) override {}
    void PrepareToRender(u32, const zkMatrix4*) override {}
    const zkMatrix4* GetPoseMatrix(u32) override { return nullptr; }
    u32 GetPoseMatrices(GLSkinMeshMatrix*, u32) override { return 0; }
    u32 GetNumPoseMatrices() override { return 0; }
    void SetPoseMatrices(u32, const GLSkinMeshMatrix*) override {}
};

struct Unposed : cCharacter {
    Unposed() : cCharacter(ZIBBO, nullptr, nullptr, nullptr, nullptr, 1.0f, 0.3f, nullptr, CHARACTER) {}
};

class SnapshotOnScreen : public TopDownScreen {
protected:
    void TearDown() override
    {
        ReplayManager::Instance()->Uninitialize();
        g_pCharacters[0] = nullptr;
        DestroyBall();
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        NetMesh::sNetTextureHandle = 0xFFFFFFFFu;
        TopDownScreen::TearDown();
    }
    // One frame seen from above in which the replay manager draws; the picture shown.
    std::vector<u32> Frame()
    {
        BeginTopDownFrame({GLV_Shadowed, GLV_Unshadowed, GLV_Characters, GLV_UnsortedPerspective, GLV_InvisiblePlane});
        mGround.Draw();
        ReplayManager::Instance()->RenderSnapshotAt(1.0f / 60.0f);
        return EndTopDownFrame("snapshot_on_screen");
    }

    glModel* mpModels = nullptr;
    DrawableModel mGround;
    DrawableModel mBall;
};

} // namespace

TEST_F(SnapshotOnScreen, AFrameShowsTheCharactersTheBallAndTheNets)
{
    GlTestDisc disc(GlobalBundle());
    if (!StartGraphics())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    mpModels = LoadModels(SceneModels(), kModels);
    ASSERT_NE(nullptr, mpModels);
    mGround.m_pModel = &mpModels[kGround];
    // The stadium has no lights: the character is drawn unlit, in its own colours.
    mWorld.m_PlayerLightRamp = glHash("global/white");

    // The character: its skin the red card around the origin.
    CardSkin skin(&mpModels[kRedCard]);
    Unposed character;
    character.m_pSkinMesh[CharModel_Rigid] = &skin;
    g_pCharacters[0] = &character;
    // The ball's world object: the blue card, moving from (10, 0) to (14, 0) between the two steps.
    CreateBall();
    mBall.m_pModel = &mpModels[kBlueCard];
    mBall.m_uObjectCreationFlags = eOC_UNSHADOWED;
    g_pBall->m_pDrawableBall = &mBall;
    // The net: a white strip from (-10, -12) to (10, -10) on the ground, its far edge pulled to -6 by the second
    // step.
    NetMesh net(true);
    ASSERT_TRUE(net.Allocate(4, 0, 0));
    net.m_NumParticles = 4;
    const zkVector3 netCorners[4] = {V(-10, -12, 0.5f), V(-10, -10, 0.5f), V(10, -12, 0.5f), V(10, -10, 0.5f)};
    for (int i = 0; i < 4; ++i) {
        net.m_v3Position[i] = netCorners[i];
        net.m_v2TextureCoords[i] = {static_cast<s16>((i / 2) * 1024), static_cast<s16>((i % 2) * 1024)};
    }
    const u16 strip[4] = {0, 1, 2, 3};
    net.SetTriStripIndices(4, strip);
    net.mbInitialized = true;
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    NetMesh::sNetTextureHandle = glHash("global/white");

    ReplayManager* replay = ReplayManager::Instance();
    replay->InitializeSnapshots();
    g_pBall->m_v3Position = V(10, 0, 0);
    replay->GrabSnapshot();
    g_pBall->m_v3Position = V(14, 0, 0);
    net.m_v3Position[1].y = net.m_v3Position[3].y = -6.0f;
    replay->GrabSnapshot();
    // The frame lies half way between the two steps.
    const float saved = MatchClock::mAccumulatedDeltaT;
    MatchClock::mAccumulatedDeltaT = 0.5f * g_fFixedUpdateTick;
    const std::vector<u32> picture = Frame();
    MatchClock::mAccumulatedDeltaT = saved;

    const struct {
        f32 x, y;
        f32 r, g, b;
        const char* what;
    } checks[] = {
        {0.0f, 0.0f, 255, 0, 0, "the character"},
        {-5.0f, 5.0f, 0, 0, 0, "the ground"},
        {0.0f, -9.0f, 255, 255, 255, "the net, its edge half way between -10 and -6"},
        {0.0f, -7.5f, 0, 0, 0, "beyond the net's drawn edge"},
        {8.0f, 0.0f, 0, 0, 0, "where the ball was at the first step, beyond its card"},
    };
    for (const auto& c : checks)
        EXPECT_RGB(c.r, c.g, c.b, At(picture, c.x, c.y), c.what);
    // The ball half way, at (12, 0): blue, lit further by its blur copies and lighting pass.
    const u32 ball = At(picture, 12.0f, 0.0f);
    EXPECT_GT(Channel(ball, 2), 200u) << "the ball";
    EXPECT_GT(Channel(ball, 2), Channel(ball, 0)) << "the ball";
    EXPECT_RGB(0, 0, 0, At(picture, 12.0f, 3.0f), "beside the ball");
    character.m_pSkinMesh[CharModel_Rigid] = nullptr;
    glInventory->ReleaseLevel(0);
}
