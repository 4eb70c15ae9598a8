// The gameplay camera: the knot tables' targets, the blend of tables after a change of possession, the kick-off
// framing, the automatic and the optional zoom, the smoothing, reactivation and the widescreen framings.
#include "global/src/camera/GameplayCamera.h"

#include "global/src/db/GameInfoManager.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <cmath>

namespace {

class GameplayCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mMatch.Install();
        CreateBall();
    }
    void TearDown() override
    {
        g_pBall->m_pOwner = nullptr;
        if (GameInfoManager::Exists())
            GameInfoManager::DestroyInstance();
        mMatch.Uninstall();
        DestroyBall();
    }
    // The ball held by a home fielder (the home side attacks the +x goal) at x, or loose at x when `owned` is false.
    void BallAt(float x, float y, bool owned)
    {
        cFielder& f = mMatch.mFielders[0][0];
        f.m_v3Position = {{{x, y, 0.0f}}};
        g_pBall->m_v3Position = {{{x, y, 0.0f}}};
        g_pBall->m_pOwner = owned ? &f : nullptr;
    }
    // Updates for `seconds` in steps of 1/60 s.
    static void Run(GameplayCamera& camera, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            camera.Update(1.0f / 60.0f);
    }
    static VisualSettings& Visual() { return GameInfoManager::CreateInstance()->mUserInfo.mVisualOptions; }

    PlayerMatch mMatch;
};

TEST_F(GameplayCameraTest, TheKnotTablesLeadThePlayTowardTheGoalBeingAttacked)
{
    const struct {
        float x;
        bool owned;
        float wantTargetX; // the near framing's
        float tolerance;
    } cases[] = {
        {14.5f, true, 16.8f - 33.6f * 0.001f / 31.5f, 1e-4f}, // positive table: the focus is clamped to 14.499
        {0.0f, true, -16.8f + 33.6f * 17.0f / 31.5f, 1e-4f},   // leads toward +x from the centre spot
        {0.0f, false, 0.0f, 1e-6f},                            // neutral: the centre spot looks at the centre
        {20.0f, false, 16.8f - 33.6f * 0.001f / 31.5f, 1e-4f}, // beyond 15.75: a hair below the last knot
        {-20.0f, false, -16.8f, 1e-6f},
    };
    for (const auto& c : cases) {
        GameplayCamera camera;
        BallAt(c.x, 0.0f, c.owned);
        Run(camera, 1.0f); // the table change has fully risen
        EXPECT_NEAR(c.wantTargetX, camera.m_nearZoom.m_fDesiredTargetX, c.tolerance) << c.x << (c.owned ? " owned" : "");
        EXPECT_LT(camera.m_nearZoom.m_fDesiredTargetX, 16.8f);
        EXPECT_NEAR(0.0f, camera.m_nearZoom.m_fDesiredTargetY, 1e-6f) << "the centre line";
    }
}

TEST_F(GameplayCameraTest, ANewTableRisesNewestFirstAndTheTargetsBlendOverThreeQuartersOfASecond)
{
    GameplayCamera camera;
    BallAt(0.0f, 0.0f, false);
    Run(camera, 0.5f);
    const KnotTableBlendEntry* queue = camera.m_nearZoom.m_KnotTableBlendQueue;
    EXPECT_EQ(0, queue[0].nKnotTable);
    BallAt(0.0f, 0.0f, true);
    camera.Update(0.15f);
    EXPECT_EQ(1, queue[0].nKnotTable);
    EXPECT_NEAR(0.2f, queue[0].fBlendRiser, 1e-6f);
    EXPECT_EQ(0, queue[1].nKnotTable);
    EXPECT_EQ(1.0f, queue[1].fBlendRiser) << "the older entries wait";
    const float full = -16.8f + 33.6f * 17.0f / 31.5f;
    EXPECT_NEAR(0.2f * full, camera.m_nearZoom.m_fDesiredTargetX, 1e-4f) << "the mean weighted by the risers";
    BallAt(0.0f, 0.0f, false); // the ball is lost again: neutral on top of the rising positive table
    camera.Update(0.15f);
    EXPECT_EQ(0, queue[0].nKnotTable);
    EXPECT_NEAR(0.2f, queue[0].fBlendRiser, 1e-6f);
    EXPECT_NEAR(0.4f, queue[1].fBlendRiser, 1e-6f) << "every entry up to the first full one rises";
    // Weights: neutral 0.2 + 0.8 x 0.6 x 1 from the oldest entry, positive 0.8 x 0.4.
    EXPECT_NEAR(0.32f * full, camera.m_nearZoom.m_fDesiredTargetX, 1e-4f);
    for (int i = 0; i < 3; ++i)
        camera.Update(0.15f);
    EXPECT_NEAR(0.8f, queue[0].fBlendRiser, 1e-5f);
    EXPECT_EQ(1.0f, queue[1].fBlendRiser) << "full, and held there";
    camera.Update(0.15f);
    EXPECT_EQ(1.0f, queue[0].fBlendRiser);
    EXPECT_NEAR(0.0f, camera.m_nearZoom.m_fDesiredTargetX, 1e-6f);
}

TEST_F(GameplayCameraTest, TheKickOffForcesTheNearFramingAndTheNeutralTable)
{
    GameplayCamera camera;
    BallAt(10.0f, 0.0f, true);
    Run(camera, 2.0f);
    EXPECT_GT(camera.m_fZoom, 0.1f);
    camera.m_ForceNeutralAndNearZoom = true;
    camera.Update(1.0f / 60.0f);
    EXPECT_EQ(0.0f, camera.m_fZoom);
    EXPECT_EQ(0, camera.m_nearZoom.m_KnotTableBlendQueue[0].nKnotTable);
    EXPECT_EQ(1.0f, camera.m_nearZoom.m_KnotTableBlendQueue[0].fBlendRiser);
    EXPECT_EQ(camera.m_nearZoom.m_CameraData->fov, camera.m_fFOV);
}

TEST_F(GameplayCameraTest, AutomaticZoomWidensWhenAHumanTeamHasFewerFieldersOnScreenThanControllers)
{
    GameplayCamera camera;
    camera.m_fZoom = 0.4f;
    const struct {
        int humans;
        float screen[4]; // |x| = |y| of each home fielder's screen position
        float want;
    } cases[] = {
        {0, {5.0f, 5.0f, 5.0f, 5.0f}, 0.0f},  // nobody plays: nothing to keep on screen
        {2, {0.1f, 0.7f, 5.0f, 5.0f}, 0.0f},  // two inside the inner box
        {2, {0.1f, 0.8f, 5.0f, 5.0f}, 0.4f},  // one between the boxes: the zoom stays
        {2, {0.1f, 0.9f, 5.0f, 5.0f}, 1.0f},  // one outside the outer box
        {1, {0.1f, 0.9f, 5.0f, 5.0f}, 0.0f},
    };
    const auto place = [&](const auto& c) {
        for (int i = 0; i < 4; ++i) {
            cFielder& f = mMatch.mFielders[0][i];
            f.m_v3ScreenPosition = {{{c.screen[i], -c.screen[i], 0.0f}}};
            f.SetAIPad(i < c.humans ? &mMatch.mAIPads[i] : nullptr);
        }
    };
    for (const auto& c : cases) {
        place(c);
        camera.CalcDynamicZoom();
        EXPECT_EQ(c.want, camera.m_fDesiredZoom) << c.humans << " humans, " << c.screen[1];
    }
    // With the wish at 1 the zoom settles at its widest, 0.7.
    place(cases[3]);
    Run(camera, 5.0f);
    EXPECT_NEAR(0.7f, camera.m_fZoom, 1e-3f);
    for (cFielder& f : mMatch.mFielders[0])
        f.SetAIPad(nullptr);
}

TEST_F(GameplayCameraTest, WithoutAutomaticZoomTheOptionSetsTheZoomAndWidescreenItsFramings)
{
    Visual().mIsAutoZoomCamera = false;
    Visual().mCameraZoomLevel = 0.0f;
    GameplayCamera camera;
    Run(camera, 5.0f);
    EXPECT_NEAR(0.7f, camera.m_fZoom, 1e-3f);
    EXPECT_NEAR(33.4f, camera.m_fFOV, 1e-4f);
    Visual().mCameraZoomLevel = 1.0f;
    Visual().mIsWidescreen = true;
    Run(camera, 5.0f);
    EXPECT_NEAR(0.2f, camera.m_fZoom, 1e-3f);
    EXPECT_EQ(&gCameraData[kCameraDataNearWide], camera.m_nearZoom.m_CameraData);
    EXPECT_EQ(&gCameraData[kCameraDataFarWide], camera.m_farZoom.m_CameraData);
    EXPECT_NEAR(44.3f, camera.m_fFOV, 1e-4f);
}

TEST_F(GameplayCameraTest, TheWidescreenRowsDifferOnlyInFieldOfViewAndTargetSpread)
{
    const struct {
        int wide, narrow;
        float fov, targetX;
    } rows[] = {{kCameraDataNearWide, kCameraDataNear, 44.3f, 15.5f}, {kCameraDataFarWide, kCameraDataFar, 44.3f, 10.1f}};
    for (const auto& r : rows) {
        const CameraData& w = gCameraData[r.wide];
        const CameraData& n = gCameraData[r.narrow];
        EXPECT_EQ(r.fov, w.fov);
        EXPECT_EQ(33.4f, n.fov);
        EXPECT_EQ(r.targetX, w.targetKnotsX[0][1]);
        EXPECT_EQ(-r.targetX, w.targetKnotsX[2][0]);
        EXPECT_EQ(n.distance, w.distance);
        EXPECT_EQ(n.pitch, w.pitch);
        EXPECT_EQ(270.0f, w.orientation);
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(n.fieldKnotsX[t], w.fieldKnotsX[t]);
            EXPECT_EQ(n.fieldKnotsY[t], w.fieldKnotsY[t]);
            EXPECT_EQ(n.targetKnotsY[t], w.targetKnotsY[t]);
        }
    }
}

TEST_F(GameplayCameraTest, TheFramingStandsOnTheNearSideAboveTheTargetLookingAtIt)
{
    GameplayCamera camera;
    BallAt(0.0f, 0.0f, false);
    camera.m_ForceNeutralAndNearZoom = true;
    Run(camera, 1.0f);
    const zkVector3 eye = camera.GetCameraPosition();
    EXPECT_NEAR(0.0f, eye.x, 1e-3f);
    EXPECT_NEAR(-20.0f * std::cos(25.0f * M_PI / 180.0f), eye.y, 2e-2f);
    EXPECT_NEAR(20.0f * std::sin(25.0f * M_PI / 180.0f), eye.z, 2e-2f);
    // The view's forward axis points from the camera at the target.
    const zkMatrix4 view = camera.GetViewMatrix();
    EXPECT_NEAR(-std::cos(25.0f * M_PI / 180.0f), view.m23, 2e-3f);
    EXPECT_NEAR(std::sin(25.0f * M_PI / 180.0f), view.m33, 2e-3f);
}

TEST_F(GameplayCameraTest, SmoothingIsCriticallyDampedAndReactivationJumpsToTheTargets)
{
    const struct {
        float T, dt;
    } cases[] = {{0.15f, 1.0f / 60.0f}, {0.15f, 0.1f}, {0.75f, 1.0f / 60.0f}, {0.75f, 0.5f}};
    for (const auto& c : cases) {
        float x = 0.0f, v = 0.0f;
        float last = 0.0f;
        for (float t = 0.0f; t < 6.0f * c.T; t += c.dt) {
            SmoothCD(x, v, 1.0f, c.T, c.dt);
            ASSERT_LE(x, 1.0f + 1e-4f) << "no overshoot, T " << c.T << " dt " << c.dt;
            ASSERT_GE(x, last - 1e-6f) << "never turns back";
            last = x;
        }
        EXPECT_NEAR(1.0f, x, 0.03f) << "T " << c.T << " dt " << c.dt;
    }

    GameplayCamera camera;
    BallAt(0.0f, 0.0f, false);
    Run(camera, 1.0f);
    BallAt(-12.0f, 3.0f, false);
    camera.Update(1.0f / 60.0f);
    EXPECT_GT(std::fabs(camera.m_nearZoom.m_fDampenedTargetX - camera.m_nearZoom.m_fDesiredTargetX), 1.0f);
    camera.Reactivate();
    for (const GameplayCameraZoomLevel* level : {&camera.m_nearZoom, &camera.m_farZoom}) {
        EXPECT_EQ(level->m_fDesiredTargetX, level->m_fDampenedTargetX);
        EXPECT_EQ(level->m_fDesiredTargetY, level->m_fDampenedTargetY);
    }
}

} // namespace
