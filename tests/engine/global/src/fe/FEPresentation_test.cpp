// Time lines: slide clocks, instance validity, components shared between instances, and text string ids.
#include "FEPackageFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEFinder.h"

#include <cmath>

namespace {

// One presentation slide "S" (start, duration, mode) and a second slide "Other".
PackagePtr SlidePackage(const std::string& slide)
{
    // The slide's text is pasted behind its name, so a caller sets start, duration and mode in one
    // string. S comes first and no active slide is named, and the tests find S active after
    // loading.
    Decoded d = DecodeFile(CompileLayout("presentation P\n  slide S " + slide +
                                         "\n    layer L\n  slide Other start=0 duration=1\n"));
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result does not allow.
    EXPECT_NE(nullptr, d.mPackage) << d.mWhy;
    return std::move(d.mPackage);
}

} // namespace

TEST(FEPresentation, SlideClocksWrapOrStop)
{
    // Five steps of 0.5 make 2.5: the looping slide takes off its end time 2 and shows 0.5, the
    // stopping one holds at 2. In the third row the end is 1 + 2 = 3, so 3.2 wraps to 0.2, where
    // taking off the duration would give 1.2. In the last row 2.5 is past the duration but before
    // the end, so nothing wraps.
    const struct {
        const char* mpSlide;
        std::vector<f32> mSteps;
        f32 mWant;
    } cases[] = {
        {"start=0 duration=2 mode=loop", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0.5f},
        {"start=0 duration=2 mode=stop", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 2.0f},
        // The end time is subtracted, not the duration: a slide starting at 1 wraps below its start.
        {"start=1 duration=2 mode=loop", {1.6f, 1.6f}, 0.2f},
        {"start=1 duration=2 mode=loop", {2.0f, 0.5f}, 2.5f},
    };
    for (const auto& c : cases) {
        PackagePtr pkg = SlidePackage(c.mpSlide);
        FEPresentation* p = pkg->GetPresentation();
        for (f32 dt : c.mSteps)
            pkg->Update(dt);
        // A tolerance is needed because sums such as 1.6 + 1.6 - 3 are not exact in f32.
        EXPECT_NEAR(c.mWant, p->m_fCurrentTime, 1e-5f) << c.mpSlide;
        // Compared exactly: the presentation and its active slide must hold the same time, not two
        // sums that could drift apart.
        EXPECT_EQ(p->m_fCurrentTime, p->m_pActiveSlide->GetCurrentTime()) << c.mpSlide;
    }
}

TEST(FEPresentation, SetActiveSlideByNameOrHashRestartsTheClock)
{
    PackagePtr pkg = SlidePackage("start=0 duration=5 mode=stop");
    FEPresentation* p = pkg->GetPresentation();
    // The clock must have left 0 before the switch, or the 0 expected below would prove nothing.
    pkg->Update(1.0f);
    p->SetActiveSlide("OTHER");
    EXPECT_STREQ("Other", p->m_pActiveSlide->m_szName);
    EXPECT_EQ(0.0f, p->m_fCurrentTime);
    // The hash is taken of the lower-case name, so "s" finds S just as "OTHER" found Other.
    p->SetActiveSlide(zkStringLowerHash("s"));
    EXPECT_STREQ("S", p->m_pActiveSlide->m_szName);
    // An unknown slide leaves no active slide: nothing advances any more.
    p->SetActiveSlide("nope");
    EXPECT_EQ(nullptr, p->m_pActiveSlide);
    pkg->Update(1.0f);
    EXPECT_EQ(0.0f, p->m_fCurrentTime);
}

TEST(TLInstance, IsValidAtTimeHasATolerance)
{
    TLInstance i;
    i.m_fStartTime = 1.0f;
    i.m_fDuration = 2.0f;
    // The window runs from 1 to 1 + 2 = 3. The times pin the tolerance between 0.00005, still
    // accepted at both ends, and 0.001, refused at both.
    const struct {
        f32 mTime;
        bool mWant;
    } cases[] = {{0.99995f, true}, {3.00005f, true}, {0.999f, false}, {3.001f, false}, {2.0f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, i.IsValidAtTime(c.mTime)) << c.mTime;
}

TEST(TLInstance, EffectiveValuesFollowTheOverrideBits)
{
    // A gives no position or colour of its own, so the getters must answer with those of the
    // library image I.
    Decoded d = DecodeFile(CompileLayout("image I texture=t pos=1,2,3 colour=9,9,9,9\npresentation P\n"
                                         "  slide S start=0 duration=1\n    image A lib=I\n"));
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    TLInstance* a = FEFinder<TLInstance>::Find(d.mPackage->GetPresentation(), "S", "A");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(2.0f, a->GetPosition()->y);
    EXPECT_EQ(9, a->GetColour()->c[0]);
    // From here on the setters store values in the instance and mark them as overrides, so the
    // getters turn from the library's 2 and 9 to the instance's 8 and 4.
    a->SetAssetPosition(7, 8, 9);
    a->SetAssetColour(zkColour{{1, 2, 3, 4}});
    a->SetAssetScale(2, 2, 2);
    a->SetAssetRotation(0, 0, 1);
    EXPECT_EQ(8.0f, a->GetPosition()->y);
    EXPECT_EQ(4, a->GetColour()->c[3]);
    EXPECT_EQ(2.0f, a->GetScale()->x);
    EXPECT_EQ(1.0f, a->GetRotation()->z);
    // Compared as a whole, so a setter that marks a bit besides its own fails as well.
    EXPECT_EQ(u32{TLO_POSITION | TLO_ROTATION | TLO_SCALE | TLO_COLOUR}, a->m_overloadFlags);
}

TEST(TLComponentInstance, ASlideSwitchReachesEveryInstanceAndResetsOnlyTheCallersClock)
{
    // A and B are two instances of one component C. B sits a level deeper, under layer L, so it is
    // updated after A and its path has one more name.
    Decoded d = DecodeFile(CompileLayout("image I texture=t\ncomponent C\n  slide On start=0 duration=4 mode=loop\n"
                                         "    image G lib=I\n  slide Off start=0 duration=4 mode=loop\n"
                                         "presentation P\n  slide S start=0 duration=10\n"
                                         "    component A lib=C\n    layer L\n      component B lib=C\n"));
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    FEPresentation* p = d.mPackage->GetPresentation();
    auto* a = FEFinder<TLComponentInstance>::Find(p, "S", "A");
    auto* b = FEFinder<TLComponentInstance>::Find(p, "S", "L", "B");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    d.mPackage->Update(1.0f);
    // Each instance keeps its own clock; the shared slide carries the last writer's.
    EXPECT_EQ(1.0f, a->m_fCurrentTime);
    EXPECT_EQ(1.0f, b->m_fCurrentTime);
    // The active slide belongs to the component, so the switch made through A shows in B. The
    // clock belongs to the instance, so B stays at 1 and goes on to 1.5 on the new slide.
    a->SetActiveSlide("off");
    EXPECT_STREQ("Off", b->GetActiveSlide()->m_szName);
    EXPECT_EQ(0.0f, a->m_fCurrentTime);
    EXPECT_EQ(1.0f, b->m_fCurrentTime);
    d.mPackage->Update(0.5f);
    EXPECT_EQ(0.5f, a->m_fCurrentTime);
    EXPECT_EQ(1.5f, b->m_fCurrentTime);
    EXPECT_EQ(1.5f, b->GetActiveSlide()->GetCurrentTime()); // B updates after A (depth first)
    // The cast picks the overload that takes a slide; a bare nullptr would fit the one that takes
    // a name just as well. Clearing through B stops A too, since they share the component.
    b->SetActiveSlide(static_cast<TLSlide*>(nullptr));
    d.mPackage->Update(0.5f); // no active slide: nothing advances
    EXPECT_EQ(0.5f, a->m_fCurrentTime);
}

TEST(TLTextInstance, StringIdsAndUserStrings)
{
    // The LOC_ prefix is dropped and case is ignored before hashing, so both spellings end as the
    // hash of "continue".
    TLTextInstance t;
    t.SetStringId("LOC_Continue");
    const u32 prefixed = t.m_LocStrId;
    t.SetStringId("continue");
    EXPECT_EQ(prefixed, t.m_LocStrId);
    EXPECT_EQ(zkStringLowerHash("continue"), t.m_LocStrId);
    EXPECT_EQ(TLT_USE_LOC_STRING, t.m_OverloadFlags & TLT_USE_LOC_STRING);
    // The instance keeps the pointer and not a copy, as the comparison of addresses below shows,
    // so the text must outlive its use.
    static const char16_t kText[] = u"Hi";
    t.SetString(kText);
    EXPECT_EQ(kText, t.m_wcUserString);
    // A user string takes the place of the string id, so the bit that asks for the id must be
    // gone.
    EXPECT_EQ(0u, t.m_OverloadFlags & TLT_USE_LOC_STRING);
    t.SetScissorBox(1, 2, 3, 4);
    EXPECT_TRUE(t.m_UseScissorRect);
    EXPECT_EQ(3, t.m_ScissorRect.Width);
    // Without a present font nothing is laid out or drawn.
    t.Render(GLV_Stage, zkColour{{255, 255, 255, 255}});
    EXPECT_EQ(0u, t.m_DrawInfo.RowCount);
}
