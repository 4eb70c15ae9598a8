// The menu highlights on items that lack the child they highlight: each helper reports it once, and still moves
// the item to its "in" or "out" slide and plays the opening sound.
#include "FrontEndFixtures.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/fe/FENameHelpers.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <cstring>

namespace {

// Two menu items of a component with "in" and "out" slides and nothing on them.
const char* const kLayout = "image I texture=t\n"
                            "component Item active=out\n"
                            "  slide in start=0 duration=1\n"
                            "    image Mark lib=I\n"
                            "  slide out start=0 duration=1\n"
                            "    image Mark lib=I\n"
                            "presentation P\n  slide Slide1 start=0 duration=1\n"
                            "    layer Layer\n      component A lib=Item\n      component B lib=Item\n";

// An item with no active slide gives an empty string, so EXPECT_STREQ fails with a readable
// mismatch instead of getting a null pointer.
const char* SlideOf(const TLComponentInstance* item)
{
    return item->GetActiveSlide() != nullptr ? item->GetActiveSlide()->m_szName : "";
}

} // namespace

TEST(FEHighlite, AnItemWithoutItsChildIsReportedOnceAndStillMoves)
{
    // The presentation and both items are reached through the package held in d, so d has to stay
    // in scope for the whole test.
    Decoded d = DecodeFile(CompileLayout(kLayout));
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    FEPresentation* p = d.mPackage->GetPresentation();
    TLComponentInstance* a = FEFinder<TLComponentInstance, 3>::Find(p, "Slide1", "Layer", "A");
    TLComponentInstance* b = FEFinder<TLComponentInstance, 3>::Find(p, "Slide1", "Layer", "B");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);

    const bool started = AudioLoader::s_bStarted;
    // The started flag is global. It is forced on for the sound count below and put back on the
    // last line, so other tests see it as it was.
    AudioLoader::s_bStarted = true;
    const std::string table = "sfx_menu_highlight_open = WORLDSFX_FE_DENY\n";
    FEAudio::FreeAnimAudioEventLookup();
    FEAudio::BuildAnimAudioEventLookup(table.data(), static_cast<u32>(table.size()), "test");
    zkCapturePrints prints;
    ScopedCallTrace trace;
    SingleHighlite::OpenItem(a);
    EXPECT_STREQ("in", SlideOf(a));
    // B is the second item without the child to go through SingleHighlite, yet the count below
    // stays at one: the report is made once per helper, not once per item.
    SingleHighlite::OpenItem(b);
    SingleHighlite::CloseItem(a);
    EXPECT_STREQ("out", SlideOf(a));
    DoubleHighlite::OpenItem(b);
    EXPECT_STREQ("in", SlideOf(b));
    DoubleHighlite::CloseItem(b);
    EXPECT_STREQ("out", SlideOf(b));
    // Three opens ran, two through SingleHighlite and one through DoubleHighlite. The two closes
    // add nothing to the count.
    EXPECT_EQ(3u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    const std::string out = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: SingleHighlite: a menu item has no \"high\"")) << out;
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: DoubleHighlite: a menu item has no \"highlite\"")) << out;
    // One report from each helper makes two, so this total also rules out an error of another
    // kind.
    EXPECT_EQ(2, zkCapturePrints::Count(out, "Error: ")) << out;
    FEAudio::FreeAnimAudioEventLookup();
    AudioLoader::s_bStarted = started;
}
