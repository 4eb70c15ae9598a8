// Instance animation: Bezier segments, holds, extrapolation, opacity and the sound markers.
#include "FEPackageFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEAnimation.h"
#include "engine/global/src/fe/FEFinder.h"

#include <cmath>

namespace {

std::vector<u32> s_played;

void RecordMarker(u32 hash, bool flag)
{
    EXPECT_FALSE(flag);
    s_played.push_back(hash);
}

// A package whose slide "S" holds the instance `name` with one animation of `attribute` and the given keys.
struct Animated {
    Animated(const std::string& name, const std::string& attribute, const std::string& keys)
    {
        Decoded d = DecodeFile(CompileLayout("image I texture=t\npresentation P\n  slide S start=0 duration=10\n"
                                             "    image " + name + " lib=I\n    anim " + name + " " + attribute +
                                             "\n" + keys));
        EXPECT_NE(nullptr, d.mPackage) << d.mWhy;
        mPackage = std::move(d.mPackage);
        TLSlide* slide = mPackage->GetPresentation()->m_pActiveSlide;
        mpAnim = slide->m_pAnimationListHead;
        mpTarget = mpAnim->m_pTLInstanceTarget;
    }
    zkVector3 PositionAt(f32 t)
    {
        mpAnim->Update(t);
        return *mpTarget->GetPosition();
    }

    PackagePtr mPackage;
    FEAnimation* mpAnim = nullptr;
    TLInstance* mpTarget = nullptr;
};

} // namespace

TEST(FEAnimation, AMarkerPlaysOnceWhenItFadesBelowTheThresholdAndStaysHidden)
{
    s_played.clear();
    FESetMarkerSoundHook(RecordMarker);
    Animated a("sfx_accept", "opacity", "      key 0 255\n      key 1 0\n");
    for (int frame = 0; frame <= 30; ++frame) {
        a.mPackage->Update(frame == 0 ? 0.0f : 0.05f);
        EXPECT_FALSE(a.mpTarget->m_bVisible) << frame;
        // Alpha 255 (1 - t) drops below 204 after t = 0.2.
        EXPECT_EQ(frame <= 4 ? 0u : 1u, s_played.size()) << frame;
    }
    ASSERT_EQ(1u, s_played.size());
    EXPECT_EQ(zkStringLowerHash("sfx_accept"), s_played[0]);
    EXPECT_EQ(0, a.mpTarget->GetColour()->c[3]);

    // No hook installed: the marker is silent.
    FESetMarkerSoundHook(nullptr);
    Animated b("sfx_back", "opacity", "      key 0 255\n      key 1 0\n");
    b.mpAnim->Update(0.0f);
    b.mpAnim->Update(1.0f);
    EXPECT_EQ(1u, s_played.size());
    EXPECT_FALSE(b.mpTarget->m_bVisible);
}

TEST(FEAnimation, OpacityValuesAndTheirConversion)
{
    const struct {
        const char* mpKeys;
        f32 mTime;
        bool mApplied;
        u8 mAlpha;
    } cases[] = {
        {"      key 0 100\n", 0.0f, false, 255},                    // a single key does nothing
        {"      key 0 300 hold\n      key 1 0\n", 0.0f, true, 44},  // the low 8 bits of the truncated value
        {"      key 0 0\n      key 1 300\n", 2.0f, true, 44},         // held after the last key
        // Between keys a float animation does not hold: the segment runs on the -1 controls.
        {"      key 0 300 hold\n      key 1 0\n", 0.5f, true, 36},
        {"      key 0 1e10\n      key 1 0\n", 0.0f, true, 255},      // saturated, then the low 8 bits
        {"      key 0 -5\n      key 1 0\n", 0.0f, true, 251},
        {"      key 0 128.9\n      key 1 0\n", 0.0f, true, 128},
        {"      key 0 -1\n      key 1 -1\n", 0.0f, false, 255},      // -1.0 is never applied
        {"      key 1 100\n      key 2 0\n", 0.5f, false, 255},      // before the first key: nothing
        {"      key 0 0\n      key 1 100\n      key 1 200\n", 1.5f, true, 200}, // equal key times: no NaN
    };
    for (const auto& c : cases) {
        Animated a("Fade", "opacity", c.mpKeys);
        a.mpAnim->Update(c.mTime);
        EXPECT_EQ(c.mApplied, (a.mpTarget->m_overloadFlags & TLO_COLOUR) != 0) << c.mpKeys;
        EXPECT_EQ(c.mAlpha, a.mpTarget->GetColour()->c[3]) << c.mpKeys;
        EXPECT_TRUE(a.mpTarget->m_bVisible) << c.mpKeys; // not a marker
    }
}

TEST(FEAnimation, VectorKeysHoldClampAndExtrapolate)
{
    const struct {
        const char* mpAttribute;
        const char* mpKeys;
        f32 mTime;
        f32 mWantX, mWantY;
    } cases[] = {
        {"position", "      key 0 5,6,7 hold\n", 0.0f, 5, 6},
        {"position", "      key 0 5,6,7 hold\n", 3.0f, 5, 6},
        {"position", "      key 1 5,6,7 hold\n", 0.0f, 5, 6},                // before the first key
        {"position", "      key 1 5,6,7\n      key 2 9,9,9\n", 0.5f, 5, 6},  // its value
        {"position", "      key 0 0,0,0\n      key 1 10,20,0\n", 0.5f, 5, 10},
        // Past a last key with controls the curve is extrapolated; the writer's last key holds.
        {"position", "      key 0 0,0,0\n      key 1 10,20,0 0,0,0 0,0,0\n", 2.0f, 20, 40},
        {"position", "      key 0 0,0,0\n      key 1 10,20,0\n", 2.0f, 10, 20},
        // A key whose controls both hold stops the walk: later keys are never reached.
        {"position", "      key 0 1,1,1 hold\n      key 1 10,20,0\n", 2.0f, 1, 1},
        // Explicit controls: the cubic of 0, 30, 30, 0 at s = 0.5 is 22.5.
        {"position", "      key 0 0,0,0 30,30,30 30,30,30\n      key 1 0,0,0\n", 0.5f, 22.5f, 22.5f},
        {"position", "      key 0 0,0,0\n      key 1 10,10,0\n      key 1 20,20,0 0,0,0 0,0,0\n", 1.5f, 20, 20},
    };
    for (const auto& c : cases) {
        Animated a("Thing", c.mpAttribute, c.mpKeys);
        const zkVector3 v = a.PositionAt(c.mTime);
        EXPECT_NEAR(c.mWantX, v.x, 1e-4f) << c.mpKeys << " at " << c.mTime;
        EXPECT_NEAR(c.mWantY, v.y, 1e-4f) << c.mpKeys << " at " << c.mTime;
        EXPECT_FALSE(std::isnan(v.x));
        EXPECT_EQ(TLO_POSITION, a.mpTarget->m_overloadFlags);
    }
    // Layouts turn by degrees, the engine by radians.
    Animated r("Thing", "rotation", "      key 0 0,0,90 hold\n");
    r.mpAnim->Update(0.0f);
    EXPECT_NEAR(1.5707963f, r.mpTarget->GetRotation()->z, 1e-6f);
    Animated s("Thing", "scale", "      key 0 2,3,4 hold\n");
    s.mpAnim->Update(0.0f);
    EXPECT_EQ(4.0f, s.mpTarget->GetScale()->z);
    EXPECT_EQ(TLO_SCALE, s.mpTarget->m_overloadFlags);
}
