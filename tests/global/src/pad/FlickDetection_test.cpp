// Stick-flick letters from a scripted stick view: thresholds, direction boundaries and the ring's wrap.
#include "global/src/pad/FlickDetection.h"

#include "global/src/pad/FlickDetection_local.h"
#include "global/src/pad/PadMonkey.h"

#include <gtest/gtest.h>

namespace {

// Feeds chosen stick magnitudes and directions to FlickDetection::Update and reads the letters it
// leaves in the rings kept per slot. The fixture installs its own view and initializes the
// detector before each test, then removes the view, which is a fixture member and must not stay
// installed after it. Two tests steer that view; the third takes it out so that the detector reads
// a pad's right stick instead.
class FixedView : public FlickStickView {
public:
    f32 GetCStickMovementStickMagnitude(int) override { return mMagnitude; }
    // Slots get neighbouring directions: at 0x1FFF slot 0 is still 'r' while slot 1 already sits
    // on 0x2000. The cast wraps the sum to 16 bits, like the angle itself.
    u16 GetCStickMovementStickDirection(int slot) override { return static_cast<u16>(mDirection + slot); }
    f32 mMagnitude = 0.0f;
    u16 mDirection = 0;
};

class FlickDetectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlickDetection::SetStickView(&mView);
        FlickDetection::Initialize();
    }
    void TearDown() override { FlickDetection::SetStickView(nullptr); }
    // The newest letter of slot 0.
    char Last() const
    {
        const StaticRing<char>& ring = FlickDetectionHistory(0);
        // mEnd is the next index to write. Adding the capacity first keeps the index from going
        // below zero: with mEnd 0 and capacity 16 this reads slot 15.
        return ring.mStorage[(ring.mEnd + ring.mCapacity - 1) % ring.mCapacity];
    }
    FixedView mView;
};

} // namespace

TEST_F(FlickDetectionTest, LettersByMagnitudeAndDirection)
{
    const struct {
        f32 mMagnitude;
        u16 mDirection;
        char mWant;
    } cases[] = {
        {0.6f, 0x4000, FLICK_NONE}, // the threshold itself is not a flick
        {-1.0f, 0x4000, FLICK_NONE},
        {0.61f, 0x0000, 'r'},
        {0.61f, 0x1FFF, 'r'},
        {0.61f, 0x2000, 'u'},
        {0.61f, 0x5FFF, 'u'},
        {0.61f, 0x6000, 'l'},
        {0.61f, 0xA000, 'd'},
        {0.61f, 0xDFFF, 'd'},
        {0.61f, 0xE000, 'r'},
        {0.61f, 0xFFFF - 3, 'r'},
    };
    for (const auto& c : cases) {
        mView.mMagnitude = c.mMagnitude;
        mView.mDirection = c.mDirection;
        FlickDetection::Update();
        EXPECT_EQ(c.mWant, Last()) << std::hex << c.mDirection << " " << c.mMagnitude;
    }
}

TEST_F(FlickDetectionTest, RingWrapsAfterSixteenLetters)
{
    mView.mMagnitude = 1.0f;
    mView.mDirection = 0x4000; // 'u'
    FlickDetection::Update();
    mView.mMagnitude = 0.0f;
    // With the flick before it this makes 16 letters, which fills the ring and brings mEnd back to
    // 0 without overwriting the 'u'.
    for (int i = 0; i < 15; ++i)
        FlickDetection::Update();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(16, FlickDetectionHistory(slot).mSize);
        EXPECT_EQ(0, FlickDetectionHistory(slot).mEnd);
        EXPECT_EQ('u', FlickDetectionHistory(slot).mStorage[0]);
    }
    FlickDetection::Update(); // the 17th replaces the first
    const StaticRing<char>& ring = FlickDetectionHistory(0);
    EXPECT_EQ(16, ring.mSize);
    EXPECT_EQ(1, ring.mEnd);
    EXPECT_EQ(FLICK_NONE, ring.mStorage[0]);
}

TEST_F(FlickDetectionTest, DefaultViewReadsThePadsSecondStick)
{
    // Without a camera the direction is the stick's angle less a quarter turn; the magnitude is measured past
    // the 0.5 dead zone.
    PadMonkey pad(0);
    cGlobalPad* previous = cPadManager::m_aPads[0];
    // The pad lives on this test's stack, so the slot must get its old pad back before the test
    // returns. EXPECT checks do not return early, so the restore is reached.
    cPadManager::m_aPads[0] = &pad;
    FlickDetection::SetStickView(nullptr);
    // Less a quarter turn, 0x8000 becomes 0x4000 ('u'), 0x4000 becomes 0 ('r'), and 0x0000 wraps
    // to 0xC000 ('d').
    const struct {
        u16 mAngle;
        f32 mRadius;
        char mWant;
    } cases[] = {{0x8000, 0.9f, 'u'}, {0x4000, 0.9f, 'r'}, {0x0000, 0.9f, 'd'}, {0x8000, 0.8f, FLICK_NONE}};
    for (const auto& c : cases) {
        pad.polarAnalogRight = {c.mAngle, c.mRadius};
        FlickDetection::Update();
        EXPECT_EQ(c.mWant, Last()) << std::hex << c.mAngle;
    }
    cPadManager::m_aPads[0] = previous;
}
