// The replay camera: its positions and their limits, the configuration keys it creates, the focus points, the
// cut and the easing after it, and the field-of-view change.
#include "global/src/camera/ReplayCamera.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cField.h"
#include "tests/global/src/camera/CameraFixture.h"

#include <cmath>

namespace {

// Asks a ReplayCamera for positions and fields of view by kind, and drives it through cuts and
// manual updates over a drawn snapshot whose ball and characters the tests fill in. The global
// configuration is emptied before and after a test, because reading a key also stores its default,
// and a value left over would win over the default in the next test. The camera is a member of the
// fixture, so it is constructed before SetUp clears the configuration, and any key stored by then
// is gone when the test body starts.
class ReplayCameraTest : public ::testing::Test {
protected:
    void SetUp() override { Config::Global().Clear(); }
    void TearDown() override { Config::Global().Clear(); }
    static zkVector3 V(float x, float y, float z) { return {{{x, y, z}}}; }
    static void ExpectNear(const zkVector3& want, const zkVector3& got, const char* what)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(want.e[i], got.e[i], 1e-4f) << what << " axis " << i;
    }
    ReplayCamera mCamera;
};

TEST_F(ReplayCameraTest, WithoutKeysTheHighUpPositionKeepsEightBehindTheLookAtPoint)
{
    mCamera.SetSideOfInterest(1);
    mCamera.mLookAt = V(0, 0, 1);
    // The configured x of -6 is only 6 behind a look-at point at 0, so it is pushed back to -8 to
    // keep the smallest distance of 8.
    ExpectNear(V(-8, 0, 8), mCamera.GetPosition(REPLAY_CAMERA_POSITION_HIGH_UP, 1.0f), "side 1");
    // The -x end mirrors it; a look-at point far enough away leaves the configured x.
    mCamera.SetSideOfInterest(0);
    ExpectNear(V(8, 0, 8), mCamera.GetPosition(REPLAY_CAMERA_POSITION_HIGH_UP, -1.0f), "side 0");
    mCamera.mLookAt = V(-10, 0, 1);
    // The mirrored x of 6 is already 16 behind the look-at point at -10, so the distance rule
    // changes nothing.
    ExpectNear(V(6, 0, 8), mCamera.GetPosition(REPLAY_CAMERA_POSITION_HIGH_UP, -1.0f), "far look-at");
    // Every key read is stored with its default.
    EXPECT_EQ(-6.0f, Config::Global().Get<float>("replay/camera_high_up_x", 99.0f));
    // The 99 would come back only if the key were missing, so these reads show that GetPosition
    // created it.
    EXPECT_EQ(8.0f, Config::Global().Get<float>("replay/camera_high_up_min_dist_behind", 99.0f));
    EXPECT_EQ(20.0f, Config::Global().Get<float>("replay/camera_max_height", 99.0f));
}

TEST_F(ReplayCameraTest, GenericPositionsReadTheirNumberedKeysCreatedWithZeroAndFifty)
{
    mCamera.SetSideOfInterest(0);
    for (int n : {0, 7, 16}) {
        // The number in the key is the distance from the first generic kind: GENERIC_0 + 7 reads
        // "replay/camera_generic_7_x" and its companions.
        const auto position = static_cast<ReplayCameraPosition>(REPLAY_CAMERA_POSITION_GENERIC_0 + n);
        // Zero is raised to the lowest height.
        ExpectNear(V(0, 0, 0.5f), mCamera.GetPosition(position, -1.0f), "defaults");
        EXPECT_EQ(50.0f, mCamera.GetFov(position));
        char key[64];
        for (const char* what : {"x", "y", "z", "fov"}) {
            std::snprintf(key, sizeof(key), "replay/camera_generic_%d_%s", n, what);
            EXPECT_EQ(std::string(what) == "fov" ? 50.0f : 0.0f, Config::Global().Get<float>(key, 99.0f)) << key;
        }
    }
    Config::Global().Set("replay/camera_generic_3_x", 5.0f);
    Config::Global().Set("replay/camera_generic_3_y", -4.0f);
    Config::Global().Set("replay/camera_generic_3_z", 6.0f);
    Config::Global().Set("replay/camera_generic_3_fov", 35.0f);
    const auto third = static_cast<ReplayCameraPosition>(REPLAY_CAMERA_POSITION_GENERIC_0 + 3);
    // Side 0 turns the configured x of 5 into -5, while y and z are taken as they are.
    ExpectNear(V(-5, -4, 6), mCamera.GetPosition(third, -1.0f), "x by the side of interest");
    EXPECT_EQ(35.0f, mCamera.GetFov(third));
    // A value outside the kinds starts from the origin and still goes through the height limit,
    // hence 0.5.
    ExpectNear(V(0, 0, 0.5f), mCamera.GetPosition(REPLAY_CAMERA_POSITION_NUM_POSITIONS, -1.0f), "no such kind");
}

TEST_F(ReplayCameraTest, FieldsOfViewByKind)
{
    EXPECT_EQ(27.0f, mCamera.GetFov(REPLAY_CAMERA_POSITION_SIDELINE));
    EXPECT_EQ(27.0f, mCamera.GetFov(REPLAY_CAMERA_POSITION_BALL_TO_GOAL));
    EXPECT_EQ(50.0f, mCamera.GetFov(REPLAY_CAMERA_POSITION_INSIDE_NET));
    // The key is set after the camera was built and still counts, so GetFov reads the
    // configuration when it is called.
    Config::Global().Set("replay/camera_high_up_fov", 40.0f);
    EXPECT_EQ(40.0f, mCamera.GetFov(REPLAY_CAMERA_POSITION_HIGH_UP));
}

TEST_F(ReplayCameraTest, PositionsFollowTheBallAndStayInsideTheBoxRoundTheField)
{
    ScopedDrawnSnapshot drawn;
    const float X = cField::GetGoalLineX(1u), Y = cField::GetSidelineY(1u);
    drawn->mBall.mPosition = V(10, 3, 0.2f);
    // The sideline camera follows the ball along x by 0.8 of its distance from the centre, 10
    // becoming 8, and stands 2 outside the -y sideline.
    ExpectNear(V(8, -Y - 2, 2), mCamera.GetPosition(REPLAY_CAMERA_POSITION_SIDELINE, 1.0f), "sideline");
    ExpectNear(V(X + 2, 8, 2), mCamera.GetPosition(REPLAY_CAMERA_POSITION_INSIDE_NET, 1.0f), "inside net +x");
    ExpectNear(V(-X - 2, 8, 2), mCamera.GetPosition(REPLAY_CAMERA_POSITION_INSIDE_NET, -1.0f), "inside net -x");

    // Ball to goal: 16 behind the ball on the line to a point 30 past the goal line, at least 3 high.
    drawn->mBall.mPosition = V(0, 0, 0);
    // The aim point lies straight along +x, so 16 behind the ball is x = -16, still inside the
    // limit of X + 2; the height of 0 is raised to 3.
    ExpectNear(V(-16, 0, 3), mCamera.GetPosition(REPLAY_CAMERA_POSITION_BALL_TO_GOAL, 1.0f), "centre spot");
    // Wherever the ball is, the position never leaves the goal lines by more than 2.
    for (float x = -30.0f; x <= 30.0f; x += 2.5f)
        for (float f : {-1.0f, 1.0f}) {
            drawn->mBall.mPosition = V(x, 4, 1);
            const zkVector3 p = mCamera.GetPosition(REPLAY_CAMERA_POSITION_BALL_TO_GOAL, f);
            EXPECT_LE(std::fabs(p.x), X + 2.0f + 1e-4f) << x << " " << f;
            EXPECT_GE(p.z, 3.0f);
        }
    drawn->mBall.mPosition = V(20, 0, 0);
    // Facing the -x goal, 16 behind a ball at x = 20 would be x = 36, which the limit cuts to X +
    // 2.
    EXPECT_NEAR(X + 2.0f, mCamera.GetPosition(REPLAY_CAMERA_POSITION_BALL_TO_GOAL, -1.0f).x, 1e-4f);
}

TEST_F(ReplayCameraTest, TheLookAtPointIsTheMeanOfTheChosenPointsThatExist)
{
    ScopedDrawnSnapshot drawn;
    cFielder keeper; // the away keeper's slot is filled, the home keeper's empty
    // The slot is put back at the end because keeper lives on this test's stack. Keep the checks
    // in between non-fatal: an ASSERT would return early and leave the global array pointing at a
    // dead object.
    cCharacter* const saved = g_pCharacters[9];
    g_pCharacters[9] = &keeper;
    const float X = cField::GetGoalLineX(1u);
    drawn->mBall.mPosition = V(2, 4, 0.5f);
    drawn->mCharacters[9].mPosition = V(20, 0, 0); // the away keeper, 2 tall
    drawn->mCharacters[9].mHeight = 2.0f;
    drawn->mCharacters[3].mPosition = V(-4, 2, 0);
    drawn->mCharacters[3].mHeight = 1.0f;
    drawn->mBall.mPrevOwnerIndex = 3;
    struct Case {
        u32 focus;
        s32 side;
        zkVector3 want;
    };
    // A character counts with the top of its head. Ball (2, 4, 0.5) and keeper (20, 0, 2) have the
    // mean (11, 2, 1.25). A point that does not exist is left out of the divisor too, so without a
    // home keeper the ball alone remains, and an empty choice gives the origin.
    const Case cases[] = {
        {REPLAY_CAMERA_FOCUS_BALL | REPLAY_CAMERA_FOCUS_GOALIE, 1, V(11, 2, 1.25f)},
        {REPLAY_CAMERA_FOCUS_CURRENT_OR_LAST_OWNER, 1, V(-4, 2, 1)}, // no owner: the previous one
        {REPLAY_CAMERA_FOCUS_NET, 0, V(-X, 0, 0)},
        {REPLAY_CAMERA_FOCUS_GOALIE | REPLAY_CAMERA_FOCUS_BALL, 0, V(2, 4, 0.5f)}, // no home keeper
        {0, 1, V(0, 0, 0)},
    };
    for (const Case& c : cases) {
        mCamera.mFocus = c.focus;
        mCamera.SetSideOfInterest(c.side);
        // The cut makes the next update jump to the new focus; without it the look-at point would
        // only ease away from the previous case's result.
        mCamera.CutTo(REPLAY_CAMERA_POSITION_SIDELINE);
        mCamera.ManualUpdate(0.02f);
        ExpectNear(c.want, mCamera.GetTargetPosition(), "focus");
    }
    // An owner wins over the previous owner.
    drawn->mBall.mOwnerIndex = 9;
    mCamera.mFocus = REPLAY_CAMERA_FOCUS_CURRENT_OR_LAST_OWNER;
    mCamera.CutTo(REPLAY_CAMERA_POSITION_SIDELINE);
    mCamera.ManualUpdate(0.02f);
    ExpectNear(V(20, 0, 2), mCamera.GetTargetPosition(), "owner");
    g_pCharacters[9] = saved;
}

TEST_F(ReplayCameraTest, ACutJumpsThenTheLookAtEasesByFifteenAndThePositionByTenPercent)
{
    ScopedDrawnSnapshot drawn;
    // The camera is frozen on purpose before the cut, to show that a cut releases it.
    mCamera.mFrozen = true;
    drawn->mBall.mPosition = V(10, 0, 0);
    mCamera.CutTo(REPLAY_CAMERA_POSITION_SIDELINE);
    EXPECT_FALSE(mCamera.mFrozen);
    EXPECT_EQ(27.0f, mCamera.GetFOV());
    // CutTo itself places the camera, while the look-at point jumps only in the following update.
    EXPECT_NEAR(8.0f, mCamera.GetCameraPosition().x, 1e-5f) << "placed at once";
    mCamera.ManualUpdate(0.02f);
    ExpectNear(V(10, 0, 0), mCamera.GetTargetPosition(), "jumped to the focus");
    drawn->mBall.mPosition = V(0, 0, 0);
    mCamera.ManualUpdate(0.02f);
    // 15 percent of the way from 10 to 0 leaves 8.5. The camera's own goal moves from 8 to 0 in
    // the same update, and 10 percent of that leaves 7.2.
    ExpectNear(V(8.5f, 0, 0), mCamera.GetTargetPosition(), "eased look-at");
    EXPECT_NEAR(7.2f, mCamera.GetCameraPosition().x, 1e-5f);

    // The view looks from the position at the look-at point.
    const zkMatrix4 view = mCamera.GetViewMatrix();
    const zkVector3 eye = mCamera.GetCameraPosition(), at = mCamera.GetTargetPosition();
    const zkVector3 d = V(eye.x - at.x, eye.y - at.y, eye.z - at.z);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The third column of the view holds the unit vector from the look-at point back to the eye.
    EXPECT_NEAR(d.x / length, view.m13, 1e-5f);
    EXPECT_NEAR(d.y / length, view.m23, 1e-5f);

    // Frozen, or with no snapshot drawn, nothing moves.
    const zkVector3 before = mCamera.GetTargetPosition();
    drawn->mBall.mPosition = V(-10, 0, 0);
    mCamera.mFrozen = true;
    // A rate is set too, so that a frozen camera which still changed its field of view would no
    // longer show 27.
    mCamera.mDeltaFov = 10.0f;
    mCamera.ManualUpdate(0.02f);
    mCamera.Update(0.02f);
    ExpectNear(before, mCamera.GetTargetPosition(), "frozen");
    EXPECT_EQ(27.0f, mCamera.GetFOV());
}

TEST_F(ReplayCameraTest, WithoutASnapshotManualUpdatesDoNothing)
{
    // Built straight above its look-at point: no direction to tell left from right, so the identity view.
    EXPECT_EQ(1.0f, mCamera.GetViewMatrix().m11);
    EXPECT_EQ(0.0f, mCamera.GetViewMatrix().m13);
    mCamera.CutTo(REPLAY_CAMERA_POSITION_HIGH_UP);
    const zkVector3 position = mCamera.GetCameraPosition();
    mCamera.mDeltaFov = 10.0f;
    mCamera.ManualUpdate(0.5f);
    ExpectNear(position, mCamera.GetCameraPosition(), "position");
    ExpectNear(V(0, 0, 1), mCamera.GetTargetPosition(), "look-at");
    EXPECT_EQ(50.0f, mCamera.GetFOV());
    // An update without a snapshot does not use up the undamped one, so the first update that has
    // something to follow can still jump to it.
    EXPECT_TRUE(mCamera.mNoDampenForOneUpdate);
}

TEST_F(ReplayCameraTest, TheFieldOfViewChangesByItsRateWithinTenToOneHundredTwenty)
{
    ScopedDrawnSnapshot drawn;
    // A negative rate widens the view. 100 updates are 2 s, so 50 + 60 = 110; the next 60 degrees
    // would give 170 and stop at 120.
    mCamera.mDeltaFov = -30.0f;
    for (int i = 0; i < 100; ++i)
        mCamera.ManualUpdate(0.02f);
    EXPECT_NEAR(110.0f, mCamera.GetFOV(), 1e-3f) << "30 degrees a second wider";
    for (int i = 0; i < 100; ++i)
        mCamera.ManualUpdate(0.02f);
    EXPECT_EQ(120.0f, mCamera.GetFOV());
    // 200 degrees narrower in 2 s would pass zero; the value stops at 10 instead.
    mCamera.mDeltaFov = 100.0f;
    for (int i = 0; i < 100; ++i)
        mCamera.ManualUpdate(0.02f);
    EXPECT_EQ(10.0f, mCamera.GetFOV());
}

} // namespace
