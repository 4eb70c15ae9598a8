// Element lookup by name path.
#include "FEPackageFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEFinder.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

namespace {

// Looks up elements by name path in one small layout, compiled and decoded anew by each test.
// Paths start at a presentation, a slide or an instance and descend one level per name. The two
// Message siblings test duplicates, and Stray, which sits only under Other, tests that a lookup
// stays on its path.
const char* const kLayout = "text T font=f box=1,1\nimage I texture=t\n"
                            "presentation P\n  slide Slide1 start=0 duration=1\n"
                            "    layer Layer\n      text Message lib=T\n      image Message lib=I\n"
                            "      group Inner\n        image Deep lib=I\n"
                            "    layer Other\n      text Stray lib=T\n";

} // namespace

TEST(FEFinder, PathsFromPresentationsSlidesAndInstances)
{
    Decoded d = DecodeFile(CompileLayout(kLayout));
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    FEPresentation* p = d.mPackage->GetPresentation();
    TLSlide* slide = p->m_pActiveSlide;
    TLTextInstance* message = FEFinder<TLTextInstance, 3>::Find(p, "Slide1", "Layer", "Message");
    ASSERT_NE(nullptr, message);
    // Letter case does not matter; duplicates give the first in ring order (the text, not the image).
    EXPECT_EQ(message, (FEFinder<TLTextInstance, 3>::Find(p, "SLIDE1", "layer", "mEsSaGe")));
    EXPECT_EQ(message, (FEFinder<TLTextInstance, 3>::Find(slide, "Layer", "Message")));
    EXPECT_EQ(message, (FEFinder<TLInstance, 2>::Find(slide, "LAYER", "MESSAGE")));
    TLInstance* layer = FEFinder<TLInstance, 2>::Find(p, "Slide1", "Layer");
    EXPECT_EQ(message, (FEFinder<TLTextInstance, 1>::Find(layer, "Message")));
    EXPECT_NE(nullptr, (FEFinder<TLImageInstance, 4>::Find(p, "Slide1", "Layer", "Inner", "Deep")));
    // One step from a presentation: the slide.
    EXPECT_EQ(slide, (FEFinder<TLSlide, 1>::Find(p, "slide1")));

    // The number in the template is an upper limit: a path may have fewer names, as in the last
    // three rows. Each miss must give null, including an empty path and a null root.
    const struct {
        const char* mpWhat;
        TLInstance* mpFound;
    } misses[] = {
        {"a missing middle step", FEFinder<TLInstance, 3>::Find(p, "Slide1", "Nowhere", "Stray")},
        {"a name elsewhere", FEFinder<TLInstance, 3>::Find(p, "Slide1", "Layer", "Stray")},
        {"a missing slide", FEFinder<TLInstance, 2>::Find(p, "Slide9", "Layer")},
        {"no steps", FEFinder<TLInstance, 2>::Find(slide, InlineHasher())},
        {"null root", FEFinder<TLInstance, 2>::Find(static_cast<TLSlide*>(nullptr), "Layer")},
    };
    for (const auto& m : misses)
        EXPECT_EQ(nullptr, m.mpFound) << m.mpWhat;
}

TEST(FEFinder, AnElementOfAnotherKindIsReported)
{
    Decoded d = DecodeFile(CompileLayout(kLayout));
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    FEPresentation* p = d.mPackage->GetPresentation();
    zkCapturePrints prints;
    // The path does lead to an element, but the first Message is a text, not a component, so the
    // result is null and an error is printed.
    EXPECT_EQ(nullptr, (FEFinder<TLComponentInstance, 3>::Find(p, "Slide1", "Layer", "Message")));
    EXPECT_EQ(nullptr, (FEFinder<TLInstance, 1>::Find(p, "Slide1")));
    const std::string report = prints.Take();
    char path[40];
    // The report names the path by the hashes of the lower-cased names. Three of 8 digits and two
    // slashes make 26 characters, which fit the buffer.
    std::snprintf(path, sizeof(path), "%08x/%08x/%08x", zkStringLowerHash("slide1"), zkStringLowerHash("layer"),
                  zkStringLowerHash("message"));
    EXPECT_NE(std::string::npos, report.find(std::string("Error: front-end lookup ") + path)) << report;
    // One report for each of the two lookups above.
    EXPECT_EQ(2, zkCapturePrints::Count(report, "Error: ")) << report;
}
