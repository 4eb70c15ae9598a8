// The default disc's boot-screen layouts hold every element their screens bind, by the paths the screens use,
// of the kinds they expect; a lookup that misses would leave a screen without its text, image or entry.
#include "engine/global/src/fe/FEFinder.h"
#include "tests/global/src/fe/BootScreenFixtures.h"

#include <string>

namespace {

// One row of the table that the test walks: a package, the slide to search, the names that lead
// from that slide down to one element, and the TLAT_ kind the element must have.
struct Binding {
    const char* package;
    const char* slide; // null: the presentation's active slide
    std::vector<std::string> path;
    s32 kind;
};

// Walks down one name per level: each name is hashed in lower case and sought in the current ring,
// and the hit's pChildren become the ring for the next name. For {"Layer", "Text"}, "Layer" is
// sought among the slide's children and "Text" among the layer's. The first miss ends the walk
// with null, and an empty path gives null too.
TLInstance* Find(TLSlide* slide, const std::vector<std::string>& path)
{
    TLInstance* ring = slide != nullptr ? slide->pChildren : nullptr;
    TLInstance* found = nullptr;
    for (const std::string& name : path) {
        found = FindItemByHashID<TLInstance>(ring, zkStringLowerHash(name.c_str()));
        if (found == nullptr)
            return nullptr;
        ring = found->pChildren;
    }
    return found;
}

class BootScreenLayoutsTest : public BootScreenTest {};

} // namespace

TEST_F(BootScreenLayoutsTest, EveryLayoutHoldsTheElementsItsScreenBinds)
{
    std::vector<Binding> bindings = {
        {"englegal", "Slide1", {"Layer", "screen0"}, TLAT_IMAGE},
        {"englegal", "Slide1", {"Layer", "screen1"}, TLAT_IMAGE},
        {"saving_loading", "Slide1", {"Layer", "Text"}, TLAT_TEXT},
        {"saving_loading", "Slide2", {"Layer", "Text"}, TLAT_TEXT},
        {"main_menuv2", nullptr, {"Layer", "TickerText"}, TLAT_TEXT},
        {"main_menuv2", nullptr, {"Layer", "buttons"}, TLAT_COMPONENT},
    };
    // Both slides carry the full set, since a lookup in one slide does not see the other: 2 slides
    // with 4 images and 5 texts each make 18 rows.
    for (const char* slide : {"appear", "disappear"}) {
        for (const char* image : {"leftimage", "leftimage2", "rightimage", "rightimage2"})
            bindings.push_back({"loadingtest", slide, {"Layer", image}, TLAT_IMAGE});
        for (const char* text : {"stadiumname", "stats_left1", "stats_left2", "stats_right1", "stats_right2"})
            bindings.push_back({"loadingtest", slide, {"Layer", text}, TLAT_TEXT});
    }
    // The number follows the name without a space: "MENU ITEM1" to "MENU ITEM7".
    for (int n = 1; n <= 7; ++n)
        bindings.push_back({"main_menuv2", nullptr, {"Layer", "MENU ITEM" + std::to_string(n)}, TLAT_COMPONENT});
    for (const Binding& b : bindings) {
        const std::string where = std::string(b.package) + ": " + b.path.back();
        mDisc.Write("art/fe/check.fen", CompileLayout(DiscLayout(b.package)));
        auto* handler = new BaseSceneHandler();
        // The presentation is read only after Process(), as the push is merely queued here.
        FESceneManager::QueueScenePush(handler, "art/fe/check.fen");
        Process();
        FEPresentation* presentation = handler->m_pFEPresentation;
        // The pointer is used on the next lines, so this has to be an ASSERT; it ends the whole
        // test, while a wrong kind further down is reported and the loop goes on.
        ASSERT_NE(nullptr, presentation) << where;
        TLSlide* slide = b.slide != nullptr ? FEFinder<TLSlide>::Find(presentation, b.slide)
                                            : presentation->m_pActiveSlide;
        ASSERT_NE(nullptr, slide) << where;
        const TLInstance* found = Find(slide, b.path);
        ASSERT_NE(nullptr, found) << where;
        EXPECT_EQ(b.kind, found->type) << where;
        // Each menu entry: "R JUST" and the highlight "high" with "may_highlite" on both its slides.
        if (b.package == std::string("main_menuv2") && b.path.back().rfind("MENU ITEM", 0) == 0) {
            // SetActiveSlide changes the instance, so the const of the lookup is cast away; the
            // cast to a component relies on the row's kind, TLAT_COMPONENT.
            auto* item = const_cast<TLComponentInstance*>(static_cast<const TLComponentInstance*>(found));
            for (const char* s : {"in", "out"}) {
                item->SetActiveSlide(s);
                ASSERT_NE(nullptr, item->GetActiveSlide()) << where << " " << s;
                EXPECT_NE(nullptr, FEFinder<TLTextInstance>::Find(item->GetActiveSlide(), "R JUST")) << where;
                // The search starts in the entry's active slide, so "high" is looked up again
                // after each switch; with its own two slides that makes four checks of
                // "may_highlite" per entry.
                auto* high = FEFinder<TLComponentInstance>::Find(item->GetActiveSlide(), "high");
                ASSERT_NE(nullptr, high) << where;
                for (const char* hs : {"in", "out"}) {
                    high->SetActiveSlide(hs);
                    EXPECT_NE(nullptr, FEFinder<TLImageInstance>::Find(high->GetActiveSlide(), "may_highlite"))
                        << where << " " << hs;
                }
            }
        }
        // A button slide counts as present when the component has an active slide after the switch
        // to it.
        if (b.path.back() == "buttons") {
            auto* buttons = const_cast<TLComponentInstance*>(static_cast<const TLComponentInstance*>(found));
            for (const char* s : {"a and b", "a", "b", "a b y"}) {
                buttons->SetActiveSlide(s);
                EXPECT_NE(nullptr, buttons->GetActiveSlide()) << s;
            }
        }
        Drain();
    }
    // The versus screen and the titles have one slide each to play.
    for (const char* package : {"vs_transition", "start_screen_v2", "start_screen_v2_german"}) {
        // These packages bind nothing in the table, so an active slide after the push is all that
        // is asked of them.
        mDisc.Write("art/fe/check.fen", CompileLayout(DiscLayout(package)));
        auto* handler = new BaseSceneHandler();
        FESceneManager::QueueScenePush(handler, "art/fe/check.fen");
        Process();
        ASSERT_NE(nullptr, handler->m_pFEPresentation) << package;
        EXPECT_NE(nullptr, handler->m_pFEPresentation->m_pActiveSlide) << package;
        Drain();
    }
}
