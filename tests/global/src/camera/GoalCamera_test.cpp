// The goal camera: behind the ball looking at the +x goal, still while a keeper holds the ball or a shot flies,
// and the side view while Y is held.
#include "global/src/camera/GoalCamera.h"

#include "global/src/ai/cField.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/pad/FakePad.h"

namespace {

// Compares the stored positions and the view matrix of a GoalCamera with values worked out by
// hand. The tests steer it through shared state: the global ball's position, owner and shot timer,
// and the buttons held on pad 0. The match is installed and the ball put at the origin before a
// test builds its camera, because construction already runs one update and would read them.
// TearDown clears the owner first, so the ball does not point at a fixture player while the match
// is taken down.
class GoalCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mMatch.Install();
        CreateBall();
        g_pBall->m_v3Position = {};
    }
    void TearDown() override
    {
        g_pBall->m_pOwner = nullptr;
        mMatch.Uninstall();
        DestroyBall();
    }
    static void ExpectView(const zkVector3& eye, const zkVector3& at, const zkMatrix4& got)
    {
        zkMatrix4 want;
        glMatrixLookAt(want, eye, at, {{{0.0f, 0.0f, 1.0f}}});
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(want.e[i], got.e[i], 1e-4f) << i;
    }

    PlayerMatch mMatch;
    ScopedFakePads mPads;
};

TEST_F(GoalCameraTest, TheCameraSettlesTenBehindTheBallThreeUpLookingAtTheGoal)
{
    const float X = cField::GetGoalLineX(1u);
    GoalCamera camera; // its construction is the first update
    // The goal position is x = -10 and an update covers a tenth of what is left, so one update
    // from 0 gives -1. After the 300 updates below, about 10 * 0.9^300 is left, far under the 1e-3
    // tolerance.
    EXPECT_NEAR(-1.0f, camera.GetCameraPosition().x, 1e-5f) << "a tenth of the way";
    for (int i = 0; i < 300; ++i)
        camera.Update(0.02f);
    EXPECT_NEAR(-10.0f, camera.GetCameraPosition().x, 1e-3f);
    EXPECT_NEAR(3.0f, camera.GetCameraPosition().z, 1e-3f);
    EXPECT_EQ(X, camera.GetTargetPosition().x);
    ExpectView(camera.GetCameraPosition(), camera.GetTargetPosition(), camera.GetViewMatrix());

    // The ball carrier is watched instead of the ball.
    cFielder& carrier = mMatch.mFielders[0][0];
    carrier.m_v3Position = {{{X - 6.0f, 8.0f, 0.0f}}};
    g_pBall->m_pOwner = &carrier;
    for (int i = 0; i < 300; ++i)
        camera.Update(0.02f);
    // The unit vector from the goal to the carrier is (-0.6, 0.8), so 10 further on adds (-6, 8):
    // the camera ends at (X - 12, 16).
    EXPECT_NEAR(X - 6.0f - 6.0f, camera.GetCameraPosition().x, 1e-3f) << "(-6, 8) from the goal: 10 further on";
    EXPECT_NEAR(16.0f, camera.GetCameraPosition().y, 1e-3f);
}

TEST_F(GoalCameraTest, WhileAKeeperHoldsTheBallOrAShotFliesNothingMoves)
{
    for (bool keeper : {true, false}) {
        GoalCamera camera;
        const zkVector3 before = camera.GetCameraPosition();
        const zkMatrix4 view = camera.GetViewMatrix();
        mMatch.mGoalies[1].m_v3Position = {{{15.0f, 2.0f, 0.0f}}};
        g_pBall->m_v3Position = {{{15.0f, 2.0f, 0.0f}}};
        if (keeper)
            g_pBall->m_pOwner = &mMatch.mGoalies[1];
        else
            g_pBall->m_tShotTimer.m_uPackedTime = 1024;
        // Y is held as well, which shows that standing still wins over the side view.
        mPads[0].mHeld = PAD_BUTTON_Y;
        for (int i = 0; i < 10; ++i)
            camera.Update(0.02f);
        EXPECT_EQ(before.x, camera.GetCameraPosition().x) << keeper;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(view.e[i], camera.GetViewMatrix().e[i]) << keeper;
        // Both causes are cleared before the next pass; an owner left behind would hold the camera
        // still and hide whether the shot timer does.
        g_pBall->m_pOwner = nullptr;
        g_pBall->m_tShotTimer.m_uPackedTime = 0;
        g_pBall->m_v3Position = {};
        mPads[0].mHeld = 0;
    }
}

TEST_F(GoalCameraTest, YHeldShowsTheSideViewAndLeavesTheStoredPositions)
{
    const float X = cField::GetGoalLineX(1u);
    GoalCamera camera;
    g_pBall->m_v3Position = {{{X - 10.0f, 0.0f, 0.0f}}};
    mPads[0].mHeld = PAD_BUTTON_Y;
    camera.Update(0.02f);
    // The look-at point 0.4 of the way from the goal to the ball; the camera 2 times the line off to its side.
    const zkVector3 m = {{{X - 4.0f, 0.0f, 0.0f}}};
    // The line from goal to ball is 10 long, so twice that puts the eye 20 towards -y from m, at
    // height 3.
    ExpectView({{{m.x, m.y - 20.0f, 3.0f}}}, m, camera.GetViewMatrix());
    const zkVector3 stored = camera.GetCameraPosition();
    mPads[0].mHeld = 0;
    camera.Update(0.02f);
    EXPECT_NE(stored.x, camera.GetCameraPosition().x) << "the stored camera moved on behind the ball";
    ExpectView(camera.GetCameraPosition(), camera.GetTargetPosition(), camera.GetViewMatrix());
}

} // namespace
