// The matrix-effect camera: its start from a camera and target, the zoom to its goals by the zoom time, the spin,
// the end of the effect with its callback, the in-game menu's pause and the ball filter.
#include "global/src/camera/MatrixEffectCam.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/GameStates.h"
#include "tests/global/src/camera/CameraFixture.h"

#include <cmath>

namespace {

// Runs a MatrixEffectCam in fixed 0.02 s steps and follows its polar place about the target, its
// height, clock and end callback. The tests set the goals and rates first and then call Reset,
// which works out the start from a camera and a target position and compares it with the distance
// goal. Finished is a plain function without a context pointer, so it records its calls in two
// file-level variables, which SetUp clears for every test.
int sFinished = 0;
MatrixEffectCam* sFinishedCamera = nullptr;
void Finished(MatrixEffectCam* camera)
{
    ++sFinished;
    sFinishedCamera = camera;
}

class MatrixEffectCamTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        sFinished = 0;
        sFinishedCamera = nullptr;
    }
    // The goal check's set-up: 1 s, distance goal 16, height goal 3, spin 25 degrees a second.
    static void GoalSetUp(MatrixEffectCam& camera, float spin = 25.0f)
    {
        // Duration and zoom time are equal here, so spin and zoom both end after 50 updates of
        // 0.02 s unless a test changes one of them.
        camera.mfDuration = 1.0f;
        camera.mfZoomTime = 1.0f;
        camera.mfDesiredDistanceFromTarget = 16.0f;
        camera.mfDesiredHeightAboveTarget = 3.0f;
        camera.mfSpinRate = spin;
    }
};

TEST_F(MatrixEffectCamTest, ResetTakesThePlaceAboutTheTargetAndTheActiveFieldOfView)
{
    auto* base = new StillCamera(eCameraType_Debug, 35.0f);
    cCameraManager::PushCamera(base);
    MatrixEffectCam camera;
    GoalSetUp(camera);
    camera.Reset(V(0, -10, 4), V(0, 0, 1), V(6, 0, 1));
    // Only the horizontal distance counts: the offset (0, -10, 3) gives a radius of 10, not the
    // 10.44 of the full length, and the 3 is kept apart as the height.
    EXPECT_NEAR(10.0f, camera.mCurrentPolarFromTarget.r, 1e-5f);
    // A full turn is 0x10000 units, and the camera lies towards -y from the target, at 270
    // degrees: 0.75 * 65536 = 0xC000.
    EXPECT_EQ(0xC000, camera.mCurrentPolarFromTarget.a);
    EXPECT_EQ(3.0f, camera.mfCurrentCameraHeightAboveTarget);
    EXPECT_FALSE(camera.mbZoomingIn) << "10 is inside the goal of 16";
    EXPECT_EQ(35.0f, camera.GetFOV());
    EXPECT_NEAR(-10.0f, camera.GetCameraPosition().y, 1e-4f);
    EXPECT_NEAR(4.0f, camera.GetCameraPosition().z, 1e-5f);
    // The target glides to the final target over the duration.
    camera.mfSpinRate = 0.0f;
    for (int i = 0; i < 25; ++i)
        camera.Update(0.02f);
    // 25 updates make 0.5 s, half of the duration, so x is halfway from 0 to 6.
    EXPECT_NEAR(3.0f, camera.GetTargetPosition().x, 1e-4f);
    // The initial distance can be set after the reset.
    camera.SetInitialDistance(20.0f);
    // 20 lies outside the goal of 16, so the direction chosen in Reset has to be chosen again.
    EXPECT_TRUE(camera.mbZoomingIn);
}

TEST_F(MatrixEffectCamTest, TenFromTheTargetMovesOutLinearlyToSixteenByOneSecondAndHoldsIt)
{
    MatrixEffectCam camera;
    GoalSetUp(camera, 0.0f);
    // The 100 updates take 2 s; a duration of 3 s keeps the end of the effect out of this test.
    camera.mfDuration = 3.0f;
    camera.Reset(V(-10, 0, 3), V(0, 0, 0), V(0, 0, 0));
    float previous = 10.0f, step = -1.0f;
    for (int i = 1; i <= 100; ++i) {
        camera.Update(0.02f);
        const float r = camera.mCurrentPolarFromTarget.r;
        if (i >= 50) {
            EXPECT_EQ(16.0f, r) << "update " << i;
        } else if (i >= 2) {
            EXPECT_NEAR(step, r - previous, 1e-4f) << "an even step, update " << i;
        }
        // The first step is the measure for updates 2 to 49. The way from 10 to 16 over 50 updates
        // makes it 0.12.
        if (i == 1)
            step = r - previous;
        previous = r;
    }
    EXPECT_GT(step, 0.0f);
}

TEST_F(MatrixEffectCamTest, TheSpinStepIsTheWholeAngleUnitsOfTheRateAndStopsAtTheEndWithTheCallback)
{
    struct Case {
        float rate;
        int step;
    };
    // The step is cut towards zero to whole units: 25 * 0.02 = 0.5 degrees is 91.02 units, giving
    // 91 or -91, and 2.4 degrees is 436.9 units, giving 436. The cut part is not carried over, so
    // 50 updates at 120 degrees a second turn 21800 units, not 21845.
    for (const Case& c : {Case{25.0f, 91}, Case{-25.0f, -91}, Case{120.0f, 436}}) {
        MatrixEffectCam camera;
        GoalSetUp(camera, c.rate);
        // The start is already at distance 16 and height 3, so the zoom has nothing to do and only
        // the angle changes.
        camera.Reset(V(-16, 0, 3), V(0, 0, 0), V(0, 0, 0));
        camera.mFinishedCallback = Finished;
        const u16 start = camera.mCurrentPolarFromTarget.a;
        for (int i = 1; i <= 50; ++i) {
            camera.Update(0.02f);
            ASSERT_EQ(static_cast<u16>(start + i * c.step), camera.mCurrentPolarFromTarget.a) << c.rate << " " << i;
        }
        EXPECT_EQ(0, sFinished) << "at the duration, not past it";
        const u16 at = camera.mCurrentPolarFromTarget.a;
        for (int i = 0; i < 3; ++i)
            camera.Update(0.02f);
        EXPECT_EQ(at, camera.mCurrentPolarFromTarget.a) << "no spin past the duration";
        // The end is reported again and again until somebody stops updating the camera, so a
        // callback has to cope with repeated calls.
        EXPECT_EQ(3, sFinished) << "the callback on every update past it";
        EXPECT_EQ(&camera, sFinishedCamera);
        sFinished = 0;
    }
}

TEST_F(MatrixEffectCamTest, InTheInGameMenuTheClockTheSpinAndTheZoomStandStill)
{
    zkTaskManager::Startup(GAMESTATE_INGAME_MENU);
    MatrixEffectCam camera;
    GoalSetUp(camera);
    camera.Reset(V(-10, 0, 1), V(0, 0, 0), V(0, 0, 0));
    camera.mFinishedCallback = Finished;
    // The clock is put past both the duration and the zoom time, so an update that ignored the
    // menu would call back and jump to the distance goal at once.
    camera.mfElapsedTime = 2.0f;
    const zkPolar polar = camera.mCurrentPolarFromTarget;
    for (int i = 0; i < 10; ++i)
        camera.Update(0.02f);
    EXPECT_EQ(2.0f, camera.mfElapsedTime);
    EXPECT_EQ(polar.a, camera.mCurrentPolarFromTarget.a);
    EXPECT_EQ(polar.r, camera.mCurrentPolarFromTarget.r);
    EXPECT_EQ(1.0f, camera.mfCurrentCameraHeightAboveTarget);
    EXPECT_EQ(0, sFinished);
    EXPECT_NEAR(-10.0f / std::sqrt(101.0f), camera.GetViewMatrix().m13, 1e-5f) << "the view is still built";
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_PLAY;
    camera.Update(0.02f);
    EXPECT_EQ(16.0f, camera.mCurrentPolarFromTarget.r) << "past the zoom time: at the goal at once";
    EXPECT_EQ(1, sFinished);
    zkTaskManager::Shutdown();
}

TEST_F(MatrixEffectCamTest, FollowingTheBallTheTargetIsTheMeanOfItsLastTenPositions)
{
    ScopedDrawnSnapshot drawn;
    drawn->mBall.mPosition = V(0, 0, 0);
    MatrixEffectCam camera;
    // This has to be set before Reset, which then fills the ring from the drawn ball and passes
    // over the target arguments: x is 0, not 5.
    camera.mbFollowBall = true;
    camera.mfSpinRate = 0.0f;
    camera.Reset(V(-3, 0, 1), V(5, 5, 5), V(5, 5, 5));
    EXPECT_EQ(0.0f, camera.GetTargetPosition().x) << "the ring starts full of the drawn ball";
    for (int i = 1; i <= 12; ++i) {
        drawn->mBall.mPosition = V(static_cast<float>(i), 0, 0);
        camera.Update(0.02f);
        // The ring holds balls max(1, i - 9) .. i and zeros for the rest.
        float sum = 0.0f;
        // After 3 updates the sum is 1 + 2 + 3 and seven zeros remain, so the mean is 0.6; after
        // 12 the ring holds 3 to 12, with the sum 75 and the mean 7.5.
        for (int k = std::max(1, i - 9); k <= i; ++k)
            sum += static_cast<float>(k);
        EXPECT_NEAR(0.1f * sum, camera.GetTargetPosition().x, 1e-4f) << i;
    }
    // Without a snapshot the ring is left as it is.
    const float x = camera.GetTargetPosition().x;
    ReplayManager::Instance()->mRender = nullptr;
    camera.Update(0.02f);
    EXPECT_EQ(x, camera.GetTargetPosition().x);
}

} // namespace
