// The slide chooser: steps with and without wrap-around, jumps, the input lock and items without callbacks.
#include "global/src/fe/FESlideMenu.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEFinder.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"

#include <string>
#include <vector>

namespace {

// Runs the slide menu over a small component with slides A, B and C, and compares its return
// value, its index and a callback log with what is expected. Each log entry joins the item that
// ran with the slide shown at that moment, so "cb2@A" tells that item 2 ran while A was still
// showing. The log and the component pointer are static because the callbacks are plain functions
// without arguments. Each fixture therefore replaces the pointer, and the log has to be cleared
// between cases.
const char* const kLayout = "image I texture=t\n"
                            "component Pick active=A\n"
                            "  slide A start=0 duration=1\n    image X lib=I\n"
                            "  slide B start=0 duration=1\n    image X lib=I\n"
                            "  slide C start=0 duration=1\n    image X lib=I\n"
                            "presentation P\n  slide Slide1 start=0 duration=1\n"
                            "    layer Layer\n      component Pick lib=Pick\n";

std::vector<std::string> s_log;

// Each callback logs its item and the slide shown when it runs.
struct Fixture {
    Fixture() : mDecoded(DecodeFile(CompileLayout(kLayout)))
    {
        mpComp = FEFinder<TLComponentInstance, 3>::Find(mDecoded.mPackage->GetPresentation(), "Slide1", "Layer",
                                                       "Pick");
        s_pComp = mpComp;
    }
    static std::string Shown()
    {
        TLSlide* s = s_pComp != nullptr ? s_pComp->GetActiveSlide() : nullptr;
        return s != nullptr ? s->m_szName : "-";
    }
    template <int N>
    static void Called()
    {
        // N is the item's index in the order of adding, which lets the log be compared with the
        // menu's own index.
        s_log.push_back("cb" + std::to_string(N) + "@" + Shown());
    }
    // Both component pointers point into this package, so the fixture has to outlive the menu
    // built on it.
    Decoded mDecoded;
    TLComponentInstance* mpComp = nullptr;
    static inline TLComponentInstance* s_pComp = nullptr;
};

struct Case {
    const char* mpWhat;
    bool mWrap;
    bool mLock;
    u8 mFrom;
    char mOp; // '<' PrevItem, '>' NextItem, 'j' SetSlideByIndex(mJump), 'a' ApplyFunction
    u8 mJump;
    bool mResult; // of the step or apply (ignored for jumps)
    u8 mTo;
    std::vector<std::string> mLog;
};

} // namespace

TEST(FESlideMenu, StepsJumpsAndTheLock)
{
    // A step shows the new slide and then calls back, while a jump calls back first: from A to
    // index 2 they would log "cb2@C" and "cb2@A". The lock stops steps and apply but not jumps.
    // Apply logs "cb1@A" because it runs item 1's callback without switching the slide.
    const Case cases[] = {
        {"next at the end without wrap", false, false, 2, '>', 0, false, 2, {}},
        {"next at the end with wrap", true, false, 2, '>', 0, true, 0, {"cb0@A"}},
        {"prev at the start without wrap", false, false, 0, '<', 0, false, 0, {}},
        {"prev at the start with wrap", true, false, 0, '<', 0, true, 2, {"cb2@C"}},
        {"plain next: slide shown before the callback", false, false, 0, '>', 0, true, 1, {"cb1@B"}},
        {"jump: callback before the slide", false, false, 0, 'j', 2, true, 2, {"cb2@A"}},
        {"jump to the current index", false, false, 1, 'j', 1, true, 1, {}},
        {"jump out of range", false, false, 1, 'j', 3, true, 1, {}},
        {"locked next", true, true, 0, '>', 0, false, 0, {}},
        {"locked prev", true, true, 1, '<', 0, false, 1, {}},
        {"locked apply", false, true, 1, 'a', 0, false, 1, {}},
        {"locked jump still jumps", false, true, 0, 'j', 1, true, 1, {"cb1@A"}},
        {"apply", false, false, 1, 'a', 0, true, 1, {"cb1@A"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_NE(nullptr, f.mpComp);
        FESlideMenu menu(f.mpComp);
        ASSERT_TRUE(menu.AddMenuItem("A", Fixture::Called<0>));
        // The lower-case name still has to reach slide B, as "cb1@B" in the table shows, so names
        // match without regard to case.
        ASSERT_TRUE(menu.AddMenuItem("b", Fixture::Called<1>));
        ASSERT_TRUE(menu.AddMenuItem("C", Fixture::Called<2>));
        menu.m_doWrapAround = c.mWrap;
        menu.m_lockInput = c.mLock;
        menu.m_currentSlide = c.mFrom;
        // The component starts on A even when the index was set to 1 or 2, so any other slide in
        // the log was put there by the operation itself.
        f.mpComp->SetActiveSlide("A");
        s_log.clear();
        // Jumps leave this untouched, which is why their rows expect true even when the index is
        // out of range.
        bool result = true;
        switch (c.mOp) {
        case '<': result = menu.PrevItem(); break;
        case '>': result = menu.NextItem(); break;
        case 'a': result = menu.ApplyFunction(); break;
        default: menu.SetSlideByIndex(c.mJump); break;
        }
        EXPECT_EQ(c.mResult, result) << c.mpWhat;
        EXPECT_EQ(c.mTo, menu.m_currentSlide) << c.mpWhat;
        EXPECT_EQ(c.mLog, s_log) << c.mpWhat;
    }
}

TEST(FESlideMenu, ItemsWithoutCallbacksStillSwitchSlides)
{
    Fixture f;
    ASSERT_NE(nullptr, f.mpComp);
    FESlideMenu menu(f.mpComp);
    menu.AddMenuItem("A");
    menu.AddMenuItem("B");
    EXPECT_TRUE(menu.NextItem());
    EXPECT_EQ("B", Fixture::Shown());
    // The step above succeeds without a callback, but apply has nothing else to do and reports
    // false.
    EXPECT_FALSE(menu.ApplyFunction());
    menu.SetSlideByIndex(0);
    EXPECT_EQ("A", Fixture::Shown());
}

TEST(FESlideMenu, RefusesASeventeenthItemAndStepsNowhereWhenEmpty)
{
    FESlideMenu empty(nullptr);
    EXPECT_FALSE(empty.NextItem());
    EXPECT_FALSE(empty.PrevItem());
    EXPECT_FALSE(empty.ApplyFunction());
    empty.m_doWrapAround = true;
    // With wrap-around on, stepping back from 0 would go to the last item; an empty menu has none,
    // so the index must stay 0.
    EXPECT_FALSE(empty.PrevItem());
    EXPECT_EQ(0, empty.m_currentSlide);

    FESlideMenu full(nullptr);
    // Repeated names and a null component are accepted here, so the item count alone causes the
    // refusal below.
    for (int i = 0; i < FESlideMenu::kMaxItems; ++i)
        ASSERT_TRUE(full.AddMenuItem("A"));
    zkCapturePrints prints;
    EXPECT_FALSE(full.AddMenuItem("Extra"));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: slide menu full"));
    EXPECT_EQ(FESlideMenu::kMaxItems, full.m_size);
}
