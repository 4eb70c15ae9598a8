// The villain in the middle of a stomp attack, drawn headless through the graphics processor's executor from the
// default disc in a running match: he stands where his landing put him, and the field he tilted rolls the gameplay
// camera, so the far wall's foot runs across the picture at a slant, both at the pixels the frame's view puts them.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/main/BeginFrameTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/NPCManager.h"
#include "global/src/world/StadiumCharacters.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// The foot of the far side wall: its face toward the field (the wall is 0.5 thick about y = 12.6).
constexpr float kFarWallFootY = 12.35f;

// The pitch's two greens; the walls, the stands, the players and the villain are not green.
bool Green(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g > r + 40 && g > b + 40;
}

// The villain's olive skin, however lit: green over red, but far less so than the pitch.
bool Olive(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 20 && g > r && 2 * g < 5 * r && g > b;
}

zkVector3 V(float x, float y, float z)
{
    return {{{x, y, z}}};
}

// Where world point `p` lands in the picture (column, row) through the frame's game view: the camera manager's
// view (a point is a row times it) and the perspective of its field of view (a column vector's matrix).
std::pair<float, float> Pixel(const zkVector3& p)
{
    zkMatrix4 projection;
    glMatrixPerspective(projection, cCameraManager::m_fFOV * kDegreesToRadians, GetRenderAspect(), 0.25f, 1024.0f);
    const zkMatrix4& view = cCameraManager::m_matView;
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float eye[4] = {}, clip[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            eye[j] += in[i] * view.e2[i][j];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            clip[j] += projection.e2[j][i] * eye[i];
    return {0.5f * kWidth * (1.0f + clip[0] / clip[3]), 0.5f * kHeight * (1.0f - clip[1] / clip[3])};
}

class VorgathOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        VISetHeadless(true);
        Config::Global().Clear();
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
        TransitionTask::ResetStatics();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        DVDSetRoot("data");
        zkInitFileSystem();
    }
    static std::vector<u32> Shown()
    {
        u32 w = 0, h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        EXPECT_EQ(kWidth, w);
        EXPECT_EQ(kHeight, h);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/vorgath_on_screen.png").c_str(), picture, w, h);
        return picture;
    }
};

} // namespace

TEST_F(VorgathOnScreen, MidStompHeStandsOnTheTiltedPitchAtHisPixels)
{
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"no_presentation", "true"}, {"seed", "3"}});
    MainStart();
    for (int i = 0; i < 2000 && (g_pGame == nullptr || g_pGame->m_eGameState != cGame::GS_GAMEPLAY); ++i)
        MainPass();
    ASSERT_NE(nullptr, g_pGame);
    ASSERT_EQ(cGame::GS_GAMEPLAY, g_pGame->m_eGameState);
    BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    ASSERT_NE(nullptr, stadium);
    Vorgath* v = stadium->mpNPCManager->GetVorgath();
    ASSERT_NE(nullptr, v);

    // The second stomp of a stomp attack: the field already leans 1 degree; he comes down left of the centre and
    // his landing tips it further.
    v->mAttackType = VORGATH_ATTACK_STOMP;
    v->mStompStage = 1;
    v->mbAlive = true;
    v->mbDoTilt = true;
    v->SetTiltParameters(1.0f);
    v->mv3TargetPos = V(-4.0f, 1.0f, 0.0f);
    v->ActionStomp();
    for (int i = 0; i < 300 && v->mState != VORGATH_STATE_IDLE; ++i)
        MainPass();
    ASSERT_EQ(VORGATH_STATE_IDLE, v->mState) << "landed";
    ASSERT_TRUE(v->mbIsVisible);
    const float tilt = Vorgath::GetTilt();
    EXPECT_GT(tilt, 1.5f) << "the landing tipped the field";
    const std::vector<u32> picture = Shown();
    ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, picture.size());
    const auto at = [&](float x, float y) {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        return px >= 0 && py >= 0 && px < static_cast<int>(kWidth) && py < static_cast<int>(kHeight)
                   ? picture[static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)]
                   : 0u;
    };

    // The frame looks at the camera's target, in the middle of the picture.
    const auto [cx, cy] = Pixel(cCameraManager::GetActiveCamera()->GetTargetPosition());
    EXPECT_NEAR(320.0f, cx, 2.0f);
    EXPECT_NEAR(224.0f, cy, 2.0f);

    // He: his olive body at the height of its middle above where he stands, and the pitch a body's width beside.
    const zkVector3 p = v->mv3Position;
    const auto [vx, vy] = Pixel(V(p.x, p.y, 1.6f));
    EXPECT_TRUE(Olive(at(vx, vy))) << std::hex << at(vx, vy) << std::dec << " at " << vx << ", " << vy;
    const auto [sx, sy] = Pixel(V(p.x - 2.0f, p.y, 0.05f));
    EXPECT_TRUE(Green(at(sx, sy))) << "beside him";

    // The far wall's foot: rolled by the tilt, one side of the picture higher than the other, and in every column
    // away from him the pitch's green ends where the view puts the foot.
    const auto [lx, ly] = Pixel(V(-12.0f, kFarWallFootY, 0.0f));
    const auto [rx, ry] = Pixel(V(12.0f, kFarWallFootY, 0.0f));
    const float slope = (ry - ly) / (rx - lx);
    EXPECT_GT(std::fabs(slope) * kWidth, 12.0f) << "a slant of a dozen pixels or more across the picture";
    int checked = 0;
    for (float column : {60.0f, 180.0f, 300.0f, 420.0f, 540.0f}) {
        if (std::fabs(column - vx) < 60.0f)
            continue;
        const float foot = ly + slope * (column - lx);
        EXPECT_TRUE(Green(at(column, foot + 4.0f))) << column << ": pitch just below the foot at " << foot;
        EXPECT_FALSE(Green(at(column, foot - 4.0f))) << column << ": wall just above the foot at " << foot;
        ++checked;
    }
    EXPECT_GE(checked, 4);
}
