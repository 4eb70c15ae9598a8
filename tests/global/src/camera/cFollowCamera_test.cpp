// The follow camera and the animation viewer: what they follow, the lift and smoothing of the point, the zoom
// and its lock, the steering and its pitch limits, the automatic turn and the selectable target's index.
#include "global/src/camera/cFollowCamera.h"

#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/camera/CameraFixture.h"
#include "tests/global/src/pad/FakePad.h"

#include <cmath>

namespace {

// Runs the follow camera and the animation viewer through updates of 0.02 s with a fake pad and
// checks their public state after each run. The fixture installs a match and puts a ball at the
// origin, so the point to follow starts from a known place. Each test sets the axes or buttons of
// pad 0, updates the camera and reads the distance, pitch, facing, point or view back. Pad values
// stay set until the test changes them, so a press left in place acts again on the next update.
// The index of the selectable target is static, which is why it is reset both before and after
// each test.
class cFollowCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mMatch.Install();
        CreateBall();
        g_pBall->m_v3Position = {};
        cFollowCamera::ResetSelectedTarget();
    }
    void TearDown() override
    {
        mMatch.Uninstall();
        DestroyBall();
        cFollowCamera::ResetSelectedTarget();
    }
    FakePad& Pad() { return mPads[0]; }
    static void Run(cFollowCamera& camera, int updates)
    {
        for (int i = 0; i < updates; ++i)
            camera.Update(0.02f);
    }
    // Compares exactly, without a tolerance: the camera is expected to store a true identity when
    // it has nothing to show, not a view that happens to lie close to one.
    static bool IsIdentity(const zkMatrix4& m)
    {
        const zkMatrix4 identity = IdentityView();
        for (int i = 0; i < 16; ++i)
            if (m.e[i] != identity.e[i])
                return false;
        return true;
    }

    PlayerMatch mMatch;
    ScopedFakePads mPads;
};

TEST_F(cFollowCameraTest, UnpluggedOrWithNoControlledPlayerTheViewIsTheIdentity)
{
    cFollowCamera ball(FOLLOW_BALL);
    EXPECT_EQ(eCameraType_FollowBall, ball.GetType());
    ball.Update(0.02f);
    // Even with the ball at the origin the view differs from the identity, because the camera
    // stands at a distance from the point.
    EXPECT_FALSE(IsIdentity(ball.GetViewMatrix()));
    Pad().mbConnected = false;
    // This camera already holds a real view, so the update has to overwrite it with the identity
    // rather than merely leave it alone.
    ball.Update(0.02f);
    EXPECT_TRUE(IsIdentity(ball.GetViewMatrix()));

    Pad().mbConnected = true;
    cFollowCamera character(FOLLOW_CHARACTER);
    EXPECT_EQ(eCameraType_FollowCharacter, character.GetType());
    character.Update(0.02f);
    EXPECT_TRUE(IsIdentity(character.GetViewMatrix())) << "nobody is controlled by pad 0";
    // The away team's player when the home team has none.
    cAIPad controller;
    controller.m_pGlobalPad = &Pad();
    // The camera finds its player through the controller's pad, so binding pad 0 to an away
    // fielder is all that makes him the one to follow.
    cFielder& away = mMatch.mFielders[1][2];
    away.m_pController = &controller;
    away.m_v3Position = {{{4.0f, -3.0f, 0.0f}}};
    character.Update(0.02f);
    EXPECT_FALSE(IsIdentity(character.GetViewMatrix()));
    // The update with nobody to follow left the smoothed point at the origin, so a weight of a
    // tenth gives 0.1 * 4 = 0.4 and 0.1 * -3 = -0.3.
    EXPECT_NEAR(0.4f, character.GetTargetPosition().x, 1e-5f) << "a tenth of the way from the origin";
    EXPECT_NEAR(-0.3f, character.GetTargetPosition().y, 1e-5f);
    // The controller is a local of this test while the fielder lives in the fixture, so the
    // pointer must be cleared before the controller goes out of scope.
    away.m_pController = nullptr;
}

TEST_F(cFollowCameraTest, TheDistanceStaysWithinTwoAndFortyAndLiftsThePointFromPointSixToThree)
{
    cFollowCamera camera(FOLLOW_BALL);
    Pad().mAxes[1] = 1.0f; // zoom in as long as it goes
    Run(camera, 100);
    EXPECT_EQ(2.0f, camera.m_fOOIDistance);
    camera.Update(0.02f);
    // The lift grows linearly with the distance, 0.6 + 2.4 * (distance - 2) / 38: 0.6 at the near
    // stop of 2 and 3.0 at the far stop of 40.
    EXPECT_NEAR(0.6f, camera.m_v3OOI.z, 1e-6f);
    Pad().mAxes[1] = -1.0f;
    Run(camera, 100);
    EXPECT_EQ(40.0f, camera.m_fOOIDistance);
    camera.Update(0.02f);
    EXPECT_NEAR(3.0f, camera.m_v3OOI.z, 1e-6f);
    // The smoothing weighs the new point by a tenth across and a fortieth in height.
    const zkVector3 before = camera.m_v3OOIDampened;
    g_pBall->m_v3Position = {{{10.0f, 0.0f, 0.0f}}};
    camera.Update(0.02f);
    // The new x is 0.9 of the old one plus a tenth of the ball's 10, hence the 1.0; the height
    // below moves towards the lift of 3.0 that belongs to distance 40.
    EXPECT_NEAR(0.9f * before.x + 1.0f, camera.m_v3OOIDampened.x, 1e-5f);
    EXPECT_NEAR(0.975f * before.z + 0.025f * 3.0f, camera.m_v3OOIDampened.z, 1e-5f);
    // The camera sits at the distance from the smoothed point.
    const zkVector3 eye = camera.GetCameraPosition(), at = camera.GetTargetPosition();
    EXPECT_NEAR(40.0f, std::sqrt((eye.x - at.x) * (eye.x - at.x) + (eye.y - at.y) * (eye.y - at.y) +
                                 (eye.z - at.z) * (eye.z - at.z)), 1e-3f);
}

TEST_F(cFollowCameraTest, PitchStopsAtItsLimitsButTheAnimViewerWraps)
{
    cFollowCamera camera(FOLLOW_BALL);
    Pad().mAxes[3] = 1.0f;
    Run(camera, 100);
    // Angles count 65536 steps to a turn, so the upper stop of 0x3555 (13653) is about 75 degrees
    // and the lower one of 0x04B9 (1209) about 6.6.
    EXPECT_EQ(0x3555, camera.m_aPitch);
    Pad().mAxes[3] = -1.0f;
    Run(camera, 100);
    EXPECT_EQ(0x04B9, camera.m_aPitch);

    cAnimViewerCamera viewer;
    EXPECT_EQ(eCameraType_AnimViewer, viewer.GetType());
    EXPECT_EQ(0, viewer.m_aPitch);
    Pad().mAxes[3] = 1.0f;
    Run(viewer, 200);
    // A full deflection adds 400 steps an update: 200 updates make 80000, which wraps in 16 bits
    // to 14464. That is already beyond the follow camera's upper stop.
    EXPECT_EQ((200 * 400) % 65536, viewer.m_aPitch);
    // A stick part-way deflected steps by the integer part, toward zero.
    Pad().mAxes[3] = -0.0051f;
    // -0.0051 * 400 is -2.04, which truncates to -2; rounding down would have given -3.
    viewer.Update(0.02f);
    EXPECT_EQ((200 * 400) % 65536 - 2, viewer.m_aPitch);
}

TEST_F(cFollowCameraTest, XHeldAndYPressedLocksTheZoomButNotTheSteering)
{
    cFollowCamera camera(FOLLOW_BALL);
    Pad().mHeld = PAD_BUTTON_X;
    Pad().mJustPressed = PAD_BUTTON_Y;
    Pad().mAxes[1] = 1.0f;
    Pad().mAxes[2] = 1.0f;
    camera.Update(0.02f);
    EXPECT_TRUE(camera.m_bControlsLocked);
    // The distance is still the initial 5 although the stick is fully deflected, so the lock takes
    // effect in the same update that sets it, before the zoom.
    EXPECT_EQ(5.0f, camera.m_fOOIDistance);
    // Without clearing the press, each of the next three updates would toggle the lock again.
    Pad().mJustPressed = 0;
    Run(camera, 3);
    EXPECT_EQ(5.0f, camera.m_fOOIDistance);
    EXPECT_NE(0, camera.m_aFacingDirection) << "the right stick still turns";
    // Y held and X pressed: one toggle per update.
    Pad().mHeld = PAD_BUTTON_X | PAD_BUTTON_Y;
    // Both button orders are satisfied at once here; two toggles would cancel out and leave the
    // lock on.
    Pad().mJustPressed = PAD_BUTTON_X | PAD_BUTTON_Y;
    camera.Update(0.02f);
    EXPECT_FALSE(camera.m_bControlsLocked);
    // The update that unlocks also zooms, by one step of 0.5 from 5.0.
    EXPECT_EQ(4.5f, camera.m_fOOIDistance);
}

TEST_F(cFollowCameraTest, LeftAndRightStepTheSelectableTargetRoundTheSnapshotsDrawables)
{
    ScopedDrawnSnapshot drawn;
    drawn->mBall.mPosition = {{{1.0f, 2.0f, 0.0f}}};
    drawn->mCharacters[9].mPosition = {{{-7.0f, 3.0f, 0.0f}}};
    const int n = drawn->NumDrawableObjects();
    cFollowCamera camera(FOLLOW_SELECTABLE);
    camera.Update(0.02f);
    EXPECT_EQ(1.0f, camera.m_v3OOI.x) << "the ball first";
    Pad().mJustPressed = PAD_BUTTON_LEFT;
    camera.Update(0.0f);
    EXPECT_EQ(0, cFollowCamera::currentlySelectedTarget) << "no step without time";
    camera.Update(0.02f);
    // Stepping left from index 0 wraps to the last drawable.
    EXPECT_EQ(n - 1, cFollowCamera::currentlySelectedTarget);
    Pad().mJustPressed = PAD_BUTTON_RIGHT;
    camera.Update(0.02f);
    EXPECT_EQ(0, cFollowCamera::currentlySelectedTarget);
    Pad().mJustPressed = PAD_BUTTON_LEFT | PAD_BUTTON_RIGHT; // left, then right: back where it was
    camera.Update(0.02f);
    EXPECT_EQ(0, cFollowCamera::currentlySelectedTarget);
    Pad().mJustPressed = PAD_BUTTON_RIGHT;
    // The press is never cleared, so ten updates make ten steps, from 0 to 10. Index 0 is the
    // ball, so index 10 is mCharacters[9].
    for (int i = 0; i < 10; ++i)
        camera.Update(0.02f);
    EXPECT_EQ(-7.0f, camera.m_v3OOI.x) << "the tenth character";
    // The index belongs to the program, not to the camera.
    cFollowCamera other(FOLLOW_SELECTABLE);
    Pad().mJustPressed = 0;
    other.Update(0.02f);
    EXPECT_EQ(-7.0f, other.m_v3OOI.x);
}

TEST_F(cFollowCameraTest, WithoutASnapshotTheSelectableTargetKeepsItsView)
{
    cFollowCamera camera(FOLLOW_SELECTABLE);
    {
        ScopedDrawnSnapshot drawn;
        camera.Update(0.02f);
    }
    const zkMatrix4 view = camera.GetViewMatrix();
    const zkVector3 point = camera.m_v3OOI;
    // The snapshot is gone with the block above, so this update has nothing to read and must leave
    // both the view and the lifted point exactly as they were.
    camera.Update(0.02f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.e[i], camera.GetViewMatrix().e[i]);
    EXPECT_EQ(point.z, camera.m_v3OOI.z);
}

// The camera looks along +x from 5 behind the origin; the point moves a unit across the view or along it.
TEST_F(cFollowCameraTest, MovementAcrossTheViewTurnsTheCameraByItsAngleAtTheDistance)
{
    struct Case {
        float ballX, ballY;
        int turn;
    };
    // The ball jumps 10 units, of which the smoothing lets 1 through; at distance 5 that is 1/5 of
    // a radian, or 10430.4 / 5 = 2086 steps after truncation.
    const int step = static_cast<int>(65536.0 / (2.0 * 3.14159265358979) / 5.0); // 1 across at 5
    const Case cases[] = {{0.0f, 10.0f, step}, {0.0f, -10.0f, -step}, {10.0f, 0.0f, 0}, {-10.0f, 0.0f, 0}};
    for (const Case& c : cases) {
        // A fresh camera for each case, because the smoothed point and the facing carry over
        // between updates.
        cFollowCamera camera(FOLLOW_BALL);
        glMatrixLookAt(camera.m_matView, {{{-5.0f, 0.0f, 0.0f}}}, {}, {{{0.0f, 0.0f, 1.0f}}});
        g_pBall->m_v3Position = {{{c.ballX, c.ballY, 0.0f}}};
        camera.Update(0.02f);
        // The facing is unsigned, so a turn of -2086 is stored as 63450 and the expected value
        // needs the same cast.
        EXPECT_EQ(static_cast<u16>(c.turn), camera.m_aFacingDirection) << c.ballX << ", " << c.ballY;
    }
}

TEST_F(cFollowCameraTest, TheAnimViewerFollowsItsPlayerAndWithoutOneLiftsThePointOnlyOnce)
{
    cAnimViewerCamera viewer;
    Run(viewer, 50);
    // At the initial distance of 5 the lift is about 0.79. Adding it to the already lifted point
    // each time would reach about 39 after 50 updates.
    EXPECT_NEAR(0.6f + 2.4f * 3.0f / 38.0f, viewer.m_v3OOI.z, 1e-5f) << "no player: the same lift every update";
    cFielder& f = mMatch.mFielders[0][1];
    f.m_v3Position = {{{3.0f, 4.0f, 0.0f}}};
    viewer.m_pCurrentPlayer = &f;
    viewer.Update(0.02f);
    // The point itself takes the player's x and y at once; only the dampened copy lags behind.
    EXPECT_EQ(3.0f, viewer.m_v3OOI.x);
    EXPECT_EQ(4.0f, viewer.m_v3OOI.y);
    viewer.m_pCurrentPlayer = nullptr;
    viewer.Update(0.02f);
    EXPECT_EQ(3.0f, viewer.m_v3OOI.x) << "the last point stays";
}

} // namespace
