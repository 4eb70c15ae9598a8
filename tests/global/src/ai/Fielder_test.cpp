// The fielder frame and its desires: switching desires, durations and their jitter, the confidence records and
// the steering's seek states.
#include "global/src/ai/Fielder.h"

#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/CommonDesireData.h"

#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

namespace {

// Each test drives a fielder, or its confidence record, straight through its own calls and then
// reads the public fields, with no match running. The desire tests follow one path: a desire is
// started with a confidence and a duration, the timer is set with jitter, and ending the desire
// clears that timer. The steering tests place the fielder at the origin and aim it at nearby
// targets. Where a result depends on earlier state, such as age, seek state or last target, the
// test writes that state first.
TEST(cFielder, SettingTheCurrentDesireOnlyStoresItsConfidence)
{
    cFielder f;
    ASSERT_TRUE(f.InitDesire(FIELDERDESIRE_GET_IN_POSITION, 0.5f, 2.0f, fvNotSet, fvNotSet));
    ASSERT_TRUE(f.InitDesire(FIELDERDESIRE_WAIT, 0.5f, -1.0f, fvNotSet, fvNotSet));
    EXPECT_EQ(FIELDERDESIRE_GET_IN_POSITION, f.m_ePrevFielderDesireState);
    // A value the earlier calls would not leave, so a restarted timer would show up below.
    f.m_tDesireDuration.SetSeconds(0.4f);
    EXPECT_FALSE(f.SetDesire(FIELDERDESIRE_WAIT, 0.3f));
    EXPECT_FLOAT_EQ(0.3f, f.m_fDesireConfidence);
    EXPECT_NEAR(0.4f, f.m_tDesireDuration.GetSeconds(), 1e-3f);
    EXPECT_EQ(FIELDERDESIRE_GET_IN_POSITION, f.m_ePrevFielderDesireState);
    // Waiting for a thought is never remembered as the previous desire.
    ASSERT_TRUE(f.InitDesire(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, 0.5f, -1.0f, fvNotSet, fvNotSet));
    // The previous desire stays WAIT here: it was stored on entering the thought wait, and leaving
    // that wait does not overwrite it.
    ASSERT_TRUE(f.InitDesire(FIELDERDESIRE_MARK, 0.5f, -1.0f, fvNotSet, fvNotSet));
    EXPECT_EQ(FIELDERDESIRE_WAIT, f.m_ePrevFielderDesireState);
}

TEST(cFielder, DurationsJitterByAtMostThreeTenthsAndZeroIsExact)
{
    cFielder f;
    const struct {
        eFielderDesireState desire;
        // A duration of -1 picks the desire's own default: 1.0 s for MARK and 0.5 s for WAIT, each
        // give or take 0.3.
        float duration, low, high;
    } cases[] = {{FIELDERDESIRE_MARK, -1.0f, 0.7f, 1.3f},
                 {FIELDERDESIRE_WAIT, -1.0f, 0.2f, 0.8f},
                 {FIELDERDESIRE_MARK, 0.2f, 0.0f, 0.5f}};
    for (const auto& c : cases) {
        // Both start outside any possible duration, so the first draw replaces them.
        float lowest = 100.0f, highest = -1.0f;
        for (int i = 0; i < 200; ++i) {
            f.InitDesire(c.desire, 0.5f, c.duration, fvNotSet, fvNotSet);
            const float d = f.m_tDesireDuration.GetSeconds();
            lowest = std::min(lowest, d);
            highest = std::max(highest, d);
        }
        EXPECT_LE(c.low - 1e-3f, lowest) << c.desire << " " << c.duration;
        EXPECT_GE(c.high + 1e-3f, highest) << c.desire << " " << c.duration;
        EXPECT_LT(lowest + 0.3f, highest) << "the jitter spreads";
        if (c.duration == 0.2f) {
            // 0.2 - 0.3 would be negative, so the low end is held at exactly 0 and the range
            // becomes 0 to 0.5.
            EXPECT_EQ(0.0f, lowest) << "a short duration can jitter down to nothing";
        }
    }
    f.SetDesireDuration(0.0f, true);
    EXPECT_EQ(0u, f.m_tDesireDuration.m_uPackedTime);
}

TEST(cFielder, EndingRespectsTheHalfSecondMinimumOnlyWhenAsked)
{
    cFielder f;
    f.InitDesire(FIELDERDESIRE_MARK, 0.5f, 1.0f, fvNotSet, fvNotSet);
    f.EndDesire(true);
    EXPECT_NE(0u, f.m_tDesireDuration.m_uPackedTime) << "younger than 0.5 s";
    // The age is written directly instead of running frames, which puts the desire past the
    // minimum.
    f.m_DesireCommonVars.tAge.SetSeconds(0.6f);
    f.EndDesire(true);
    EXPECT_EQ(0u, f.m_tDesireDuration.m_uPackedTime);
    EXPECT_EQ(FIELDERDESIRE_MARK, f.m_eFielderDesireState) << "current until the frame replaces it";
}

TEST(CommonDesireData, ConfidenceExtremesMoveHalfwayToWhatTheySee)
{
    CommonDesireData d;
    // The extremes start at x = 1 and y = 0 and move first, to 0.9 and 0.4. The result is then
    // (0.8 - 0.9) / (0.4 - 0.9) = 0.2.
    EXPECT_FLOAT_EQ(0.2f, d.NormalizeConfidence(0.8f));
    EXPECT_FLOAT_EQ(0.9f, d.m_ConfidenceExtrema.x);
    EXPECT_FLOAT_EQ(0.4f, d.m_ConfidenceExtrema.y);
    CommonDesireData same;
    same.m_ConfidenceExtrema = {{{0.5f, 0.5f}}};
    // With equal extremes the span is zero, so the answer is a fixed 1 instead of a division.
    EXPECT_FLOAT_EQ(1.0f, same.NormalizeConfidence(0.5f));
}

TEST(cFielder, SteeringStopsOnTheSpotAndSeeksWithHysteresis)
{
    cFielder f;
    f.SetPosition(V(0, 0));
    f.InitActionRunning(); // already running: steering starts no run that would reset the facing
    f.m_aDesiredFacingDirection = 0x1234;
    f.m_fDesiredSpeed = 3.0f;
    // The target is about 0.007 m away, too close to give a useful direction.
    f.SetDesiredSpeedAndDirectionToPosition(0.02f, V(0.005f, 0.005f), TR_FORCED_ON, 1.0f, 1.0f);
    EXPECT_EQ(0.0f, f.m_fDesiredSpeed);
    EXPECT_EQ(0x1234, f.m_aDesiredFacingDirection) << "the facing is kept";
    EXPECT_EQ(kNotComputed, f.m_fDistanceToDesiredPosition);

    // The default radii: arrived 0.45 in / 0.85 out, near 1.55 in / 2.0 out.
    const struct {
        float distance;
        ePositionSeekState from, to;
    } cases[] = {
        {0.84f, PSS_ARRIVED, PSS_ARRIVED},        {0.86f, PSS_ARRIVED, PSS_NEAR_SEEKING},
        {2.01f, PSS_ARRIVED, PSS_FAR_SEEKING},    {0.46f, PSS_NEAR_SEEKING, PSS_NEAR_SEEKING},
        {0.44f, PSS_NEAR_SEEKING, PSS_ARRIVED},   {2.01f, PSS_NEAR_SEEKING, PSS_FAR_SEEKING},
        {1.56f, PSS_FAR_SEEKING, PSS_FAR_SEEKING}, {1.54f, PSS_FAR_SEEKING, PSS_NEAR_SEEKING},
        {0.44f, PSS_FAR_SEEKING, PSS_ARRIVED},
    };
    for (const auto& c : cases) {
        // Presetting the state makes each row independent. Between 0.45 and 0.85 the outcome
        // depends on it: 0.84 stays arrived, while 0.46 stays near.
        f.m_ePositionSeekState = c.from;
        f.SetDesiredSpeedAndDirectionToPosition(0.02f, V(c.distance, 0), TR_FAR_DISTANCE, 1.0f, 1.0f);
        EXPECT_EQ(c.to, f.m_ePositionSeekState) << c.distance << " from " << c.from;
        EXPECT_EQ(0, f.m_aDesiredFacingDirection) << "along +x";
    }
}

// A moving target starts the steering at the turbo speed, falling towards the running speed as the fielder nears
// it; a target that stays put gets the plain jog-to-run ramp.
TEST(cFielder, AMovingTargetIsChasedAtTurboSpeed)
{
    cFielder f;
    zkCapturePrints quiet;
    auto* tweaks = new FielderTweaks("test.ini"); // the built-in speeds; the fielder owns it
    f.m_pTweaks = tweaks;
    f.SetPosition(V(0, 0));
    f.InitActionRunning();
    const float jog = tweaks->fJoggingSpeed, run = tweaks->fRunningSpeed, turbo = tweaks->fRunningTurboSpeed;
    // The blend uses squared distances: (1 - 0.2025) / (4 - 0.2025) is about 0.21.
    const float t = (1.0f - 0.45f * 0.45f) / (2.0f * 2.0f - 0.45f * 0.45f); // 1 m away, seeking near
    const struct {
        const char* what;
        zkVector3 before;
        eTurboRequest request;
        float want;
    } cases[] = {
        {"still target", V(1, 0), TR_MOVING_TARGET, jog + t * (run - jog)},
        {"moved target", V(1, 0.5f), TR_MOVING_TARGET, turbo + t * (run - turbo)},
        {"moved, far-distance request", V(1, 0.5f), TR_FAR_DISTANCE, jog + t * (run - jog)},
        {"forced on", V(1, 0), TR_FORCED_ON, turbo + t * (run - turbo)},
    };
    for (const auto& c : cases) {
        // This stands for the previous call's target; the steering sees movement by comparing it
        // with the new one, here 0.5 m apart in the moved rows.
        f.m_v3DesiredPosition = c.before;
        f.m_ePositionSeekState = PSS_NEAR_SEEKING;
        f.SetDesiredSpeedAndDirectionToPosition(0.02f, V(1, 0), c.request, 1.0f, 1.0f);
        EXPECT_NEAR(c.want, f.m_fDesiredSpeed, 1e-4f) << c.what;
    }
}

} // namespace
