// Front-end packages: the layout compiler and writer, the checked loader and the listing.
#include "FEPackageFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEAnimation.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Compiles layouts with the package writer, decodes them with the loader and checks the resulting
// objects, then breaks files in single places and checks the reason for each refusal. A file is a
// header, an image and a relocation table, and the helpers below read and patch its big-endian
// words. Pointers in the image are offsets from its start, and the table lists the words that hold
// them, so an edit to either has to keep the other in mind.
const char* const kEveryKind = R"(# every record kind
layer Back colour=1,2,3,4
image Panel texture=fe_panel pos=1,2,3
text Title font=arial16 box=320,40 effect=9,8,7,6
component Hi active=Off
  slide On start=0 duration=1 mode=loop
    image Glow lib=Panel
  slide Off start=0 duration=2
presentation Menu active=Slide2
  slide Slide1 start=0.5 duration=2 mode=loop
    layer Layer lib=Back
      text Message lib=Title key=LOC_Continue align=right,bottom scissor=1,2,3,4
      group Buttons
        component Option1 lib=Hi pos=0,-40,0
        component Option2 lib=Hi
      image Picture lib=Panel start=0.25 duration=1 visible=0
    anim Picture position
      key 0 0,0,0
      key 1 10,20,30 hold
    anim Message opacity
      key 0 255 200 100
      key 1 0
  slide Slide2 start=0 duration=1
)";

u32 ImageWord(const std::vector<u8>& file, u32 at)
{
    // `at` counts from the start of the image, not of the file. Stored pointers count the same
    // way, so a word read here can be passed straight back as the next `at`.
    return ReadBE32(&file[kFEPackageHeaderSize + at]);
}

void SetImageWord(std::vector<u8>& file, u32 at, u32 value)
{
    // Only the word changes. Whether it is treated as a pointer still depends on the table.
    WriteBE32(&file[kFEPackageHeaderSize + at], value);
}

u32 DataLength(const std::vector<u8>& file)
{
    // The image's length without the header, which is also where the table begins, counted from
    // the header's end.
    return ReadBE32(&file[8]);
}

std::vector<u32> Table(const std::vector<u8>& file)
{
    std::vector<u32> out;
    const u32 at = kFEPackageHeaderSize + DataLength(file);
    // Reads whole entries only: with a table length of 6, i = 0 passes (4 <= 6) and i = 4 stops (8
    // > 6).
    for (u32 i = 0; i + 4 <= ReadBE32(&file[12]); i += 4)
        out.push_back(ReadBE32(&file[at + i]));
    return out;
}

void SetTable(std::vector<u8>& file, const std::vector<u32>& table)
{
    // Drops the old table first, so the new entries directly follow the image.
    file.resize(kFEPackageHeaderSize + DataLength(file));
    for (u32 entry : table) {
        u8 b[4];
        WriteBE32(b, entry);
        file.insert(file.end(), b, b + 4);
    }
    // The header holds the table's length in bytes. Without this update the sizes would not add
    // up, and the loader would refuse the file for that instead of for the damage under test.
    WriteBE32(&file[12], static_cast<u32>(table.size() * 4));
}

} // namespace

TEST(FEPackage, EveryRecordKindRoundTrips)
{
    const std::vector<u8> file = CompileLayout(kEveryKind, "menu");
    EXPECT_EQ(0, std::memcmp(file.data(), "ZFEN", 4));
    EXPECT_EQ(1u, ReadBE32(&file[4]));
    Decoded d = DecodeFile(file);
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    FEPackage* pkg = d.mPackage.get();
    // The package id is the hash of the name given to the writer.
    EXPECT_EQ(zkStringLowerHash("menu"), pkg->m_uUniqueID);
    EXPECT_EQ(nullptr, pkg->m_pComponentList); // written as 0xFFFFFFFF

    // Resources: each texture and font once, in order of first use.
    const auto resources = RingElements(pkg->m_pResourceList);
    // Panel brings in fe_panel and Title brings in arial16. Glow and Picture reuse Panel, so they
    // add nothing.
    ASSERT_EQ(2u, resources.size());
    EXPECT_EQ(2u, pkg->m_uResourceCount);
    EXPECT_EQ(FERT_TEXTURE, resources[0]->type);
    EXPECT_EQ(zkStringLowerHash("fe_panel"), resources[0]->m_hashID);
    EXPECT_EQ(FERT_FONT, resources[1]->type);
    // Decoding alone does not make a resource valid.
    EXPECT_FALSE(resources[1]->m_bValid);

    // Library: the plain, image, text and component kinds (and the shared group object).
    const auto library = RingElements(pkg->m_pFEObjectLibrary);
    // Back, Panel, Title and Hi are declared in the layout; the fifth is the object behind "group
    // Buttons".
    ASSERT_EQ(5u, library.size());
    EXPECT_EQ(FEOT_LAYER, library[0]->m_type);
    EXPECT_EQ(4, library[0]->GetColour()->c[3]);
    auto* panel = static_cast<FEImage*>(library[1]);
    EXPECT_EQ(FEOT_IMAGE, panel->m_type);
    EXPECT_EQ(resources[0], panel->m_pFeTextureResource);
    EXPECT_EQ(3.0f, panel->GetPosition()->z);
    auto* title = static_cast<FEText*>(library[2]);
    EXPECT_EQ(resources[1], title->m_pFeFontResource);
    EXPECT_EQ(320.0f, title->m_TextAttributes.BoxSize.x);
    EXPECT_EQ(6, title->m_TextAttributes.EffectColour.c[3]);
    auto* hi = static_cast<TLComponent*>(library[3]);
    ASSERT_EQ(FEOT_COMPONENT, hi->m_type);
    EXPECT_STREQ("Hi", hi->m_szComponentName);
    EXPECT_STREQ("Off", hi->GetActiveSlide()->m_szName);
    EXPECT_EQ(2u, RingElements(hi->pChildren).size());
    EXPECT_EQ(FEOT_GROUP, library[4]->m_type);

    // The time line.
    FEPresentation* p = pkg->GetPresentation();
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("Menu", p->m_szName);
    const auto slides = RingElements(p->pChildren);
    ASSERT_EQ(2u, slides.size());
    EXPECT_EQ(slides[1], p->m_pActiveSlide);
    EXPECT_EQ(0.5f, slides[0]->m_fStartTime);
    EXPECT_EQ(TLPM_LOOPING, slides[0]->m_uPlayMode);
    // Names are hashed in lower case, so "Slide1" and "slide1" give the same id.
    EXPECT_EQ(zkStringLowerHash("slide1"), slides[0]->m_hashID);
    // A slide without instances has a null ring.
    EXPECT_EQ(nullptr, slides[1]->pChildren);

    const auto top = RingElements(slides[0]->pChildren);
    ASSERT_EQ(1u, top.size());
    const auto inner = RingElements(top[0]->pChildren);
    ASSERT_EQ(3u, inner.size());
    auto* message = static_cast<TLTextInstance*>(inner[0]);
    ASSERT_EQ(TLAT_TEXT, message->type);
    // The layout says LOC_Continue: the prefix is dropped and the rest is hashed in lower case.
    EXPECT_EQ(zkStringLowerHash("continue"), message->m_LocStrId);
    EXPECT_EQ(TLT_USE_LOC_STRING, message->m_OverloadFlags);
    EXPECT_EQ(u32{zkTextBox::AlignRight | zkTextBox::VAlignBottom}, message->m_DrawOptions);
    EXPECT_TRUE(message->m_UseScissorRect);
    EXPECT_EQ(4, message->m_ScissorRect.Height);
    // The Message line gives no box, so the 320 by 40 of its library text was copied into the
    // instance.
    EXPECT_EQ(40.0f, message->m_OverloadedAttributes.BoxSize.y);
    EXPECT_EQ(nullptr, message->m_wcUserString);
    // With no duration of its own, the instance takes its slide's 2 seconds.
    EXPECT_EQ(2.0f, message->m_fDuration);
    const auto buttons = RingElements(inner[1]->pChildren);
    ASSERT_EQ(2u, buttons.size());
    auto* option1 = static_cast<TLComponentInstance*>(buttons[0]);
    EXPECT_EQ(TLAT_COMPONENT, option1->type);
    // Only pos= was given, so only the position is overridden.
    EXPECT_EQ(TLO_POSITION, option1->m_overloadFlags);
    EXPECT_EQ(-40.0f, option1->GetPosition()->y);
    // A component placed twice stays one library object.
    EXPECT_EQ(hi, option1->GetComponent());
    EXPECT_EQ(hi, static_cast<TLComponentInstance*>(buttons[1])->GetComponent());
    auto* picture = static_cast<TLImageInstance*>(inner[2]);
    EXPECT_EQ(resources[0], picture->m_pTextureResource); // a shared handle stays one object
    EXPECT_FALSE(picture->m_bVisible);
    EXPECT_EQ(0.25f, picture->m_fStartTime);
    // visible=0 and the times are not overrides, so no flag is set and the position below is read
    // from Panel's 1,2,3.
    EXPECT_EQ(0u, picture->m_overloadFlags);
    EXPECT_EQ(2.0f, picture->GetPosition()->y); // the library's value

    const auto anims = RingElements(slides[0]->m_pAnimationListHead);
    ASSERT_EQ(2u, anims.size());
    // Animations keep the order of the layout, and each points at the instance object itself, not
    // at a copy.
    EXPECT_EQ(picture, anims[0]->m_pTLInstanceTarget);
    EXPECT_EQ(FEAC_VECTOR3, anims[0]->m_cast_type);
    const auto vkeys = RingElements(anims[0]->m_pVectorKeys);
    ASSERT_EQ(2u, vkeys.size());
    EXPECT_EQ(30.0f, vkeys[1]->z.m_fPoint);
    // The word "hold" on a key is stored as this special control value.
    EXPECT_EQ(kFEHoldControl, vkeys[1]->x.m_fControl1);
    EXPECT_EQ(1.0f, vkeys[1]->x.m_fTime);
    EXPECT_EQ(eAnimOpacity, anims[1]->m_type);
    const auto fkeys = RingElements(anims[1]->m_pFloatKeys);
    ASSERT_EQ(2u, fkeys.size());
    // The numbers after "key" are time, value, first control and second control: 0, 255, 200, 100.
    EXPECT_EQ(200.0f, fkeys[0]->key.m_fControl1);
    EXPECT_EQ(100.0f, fkeys[0]->key.m_fControl2);

    // The listing goes through the same loader.
    const std::string listing = ListPackage(file.data(), file.size());
    EXPECT_EQ(std::string::npos, listing.find("Error: ")) << listing;
    // The listing writes instances in layout syntax.
    EXPECT_NE(std::string::npos, listing.find("component Option2 lib=Hi")) << listing;
}

TEST(FEPackage, RelocationWordsAndTableRemainder)
{
    // A package record alone: the presentation word listed as 0xFFFFFFFF, the table 6 bytes long.
    std::vector<u8> file(kFEPackageHeaderSize + 24 + 6, 0);
    WriteBE32(&file[8], 24);
    WriteBE32(&file[12], 6);
    SetImageWord(file, 4, 0xFFFFFFFFu);
    // The single entry lists word 4, the presentation pointer, so its 0xFFFFFFFF is read as a null
    // pointer.
    WriteBE32(&file[kFEPackageHeaderSize + 24], 4);
    file[kFEPackageHeaderSize + 28] = 0xAB; // the two bytes past the last whole entry are ignored
    Decoded d = DecodeFile(file);
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    EXPECT_EQ(nullptr, d.mPackage->GetPresentation());
    EXPECT_EQ(nullptr, d.mPackage->m_pResourceList); // unlisted words of 0: run-time fields, null

    // Offset 0 is the package record itself: a field naming it expects another kind, which is refused.
    SetImageWord(file, 4, 0);
    d = DecodeFile(file);
    EXPECT_EQ(nullptr, d.mPackage);
    EXPECT_NE(std::string::npos, d.mWhy.find("0x0 is read as a package")) << d.mWhy;
}

TEST(FEPackage, WriterRefusesBadLayouts)
{
    const struct {
        const char* mpLayout;
        const char* mpWhy;
    } cases[] = {
        {"image A texture=Upper\npresentation P\n", "lower-case ASCII"},
        {"text A font=f\npresentation P\n", "box=WIDTH,HEIGHT"},
        {"presentation P\n  slide S start=0 duration=1\n    image X lib=Nope\n", "no library object 'Nope'"},
        {"image A texture=t\npresentation P\n  slide S start=0 duration=1\n    text X lib=A\n", "not a library object"},
        {"presentation P\n  slide S start=0 duration=1\n    anim Missing opacity\n      key 0 1\n", "no instance"},
        {"presentation P\n  slide S start=0 duration=1\n    layer L\n    anim L opacity\n      key 1 1\n      key 0 1\n",
         "time order"},
        {"presentation P\n  slide ThisSlideNameIsFarTooLongToFitIn32 start=0 duration=1\n", "longer than 31"},
        {"presentation P\n   slide S start=0 duration=1\n", "multiple of two"},
        {"image A texture=t\n", "no presentation"},
        {"presentation P active=\"Open\n", "unterminated quoted name"},
    };
    for (const auto& c : cases) {
        std::vector<u8> file;
        std::string error;
        // Calls the writer directly, because CompileLayout would fail the test on any refusal.
        EXPECT_FALSE(BuildPackage(c.mpLayout, "x", &file, &error)) << c.mpLayout;
        EXPECT_NE(std::string::npos, error.find(c.mpWhy)) << c.mpLayout << " -> " << error;
    }
}

// Every damage is refused with a reason and builds nothing.
TEST(FEPackage, DamagedFilesAreRefused)
{
    const std::vector<u8> good = CompileLayout(kEveryKind);
    // The undamaged file has to load, or the refusals below would prove nothing.
    ASSERT_NE(nullptr, DecodeFile(good).mPackage);
    // The offsets are found by following the file's own pointers, so they stay right when the
    // layout above changes, as long as the order of its elements is kept.
    const u32 presentation = ImageWord(good, 4);
    // A ring pointer names the last element, and that element's first word leads round to the
    // first.
    const u32 lastSlide = ImageWord(good, presentation);        // the presentation's slide ring
    const u32 firstSlide = ImageWord(good, lastSlide);
    const u32 layer = ImageWord(good, firstSlide + 8);           // Slide1's only instance
    const u32 library = ImageWord(good, 12);                     // the last library object
    // Slide1 has two animations, so the neighbour of the last one is the first: Picture's
    // position, with vector keys.
    const u32 firstAnim = ImageWord(good, ImageWord(good, firstSlide + 12) + 4);
    const u32 resources = ImageWord(good, 8);

    using Damage = std::function<void(std::vector<u8>&)>;
    // The lambdas that need the offsets above capture them by reference, so the table must not
    // outlive this test.
    const struct {
        const char* mpName;
        Damage mDamage;
        const char* mpWhy;
    } cases[] = {
        {"truncated", [](auto& f) { f.pop_back(); }, "do not add up"},
        {"header too short", [](auto& f) { f.resize(10); }, "shorter than its header"},
        {"image sizes", [](auto& f) { WriteBE32(&f[8], ReadBE32(&f[8]) + 4); }, "do not add up"},
        {"unlisted pointer",
         [](auto& f) {
             // Entry 4 is the package's presentation pointer. Its word keeps its value, but the
             // table no longer says that it is a pointer.
             auto t = Table(f);
             t.erase(std::find(t.begin(), t.end(), 4u));
             SetTable(f, t);
         },
         "not in the relocation table"},
        {"misaligned table entry",
         [](auto& f) {
             auto t = Table(f);
             // 6 lies inside the image but is not a multiple of 4.
             t.push_back(6);
             SetTable(f, t);
         },
         "not an aligned word"},
        {"table entry outside",
         [](auto& f) {
             auto t = Table(f);
             // The image's length is the first offset past its end; the last word that could be
             // listed is 4 lower.
             t.push_back(DataLength(f));
             SetTable(f, t);
         },
         "not an aligned word"},
        {"target outside", [](auto& f) { SetImageWord(f, 4, DataLength(f) + 8); }, "outside the image"},
        {"target misaligned", [&](auto& f) { SetImageWord(f, 4, presentation + 2); }, "misaligned"},
        {"no room for the record", [](auto& f) { SetImageWord(f, 4, DataLength(f) - 8); }, "runs past the image"},
        {"two kinds at one offset", [&](auto& f) { SetImageWord(f, 4, firstSlide); }, "another kind"},
        {"unknown instance type", [&](auto& f) { SetImageWord(f, layer + 120, 9); }, "unknown type 9"},
        {"unknown library type", [&](auto& f) { SetImageWord(f, library + 100, 7); }, "unknown type 7"},
        {"unknown animation cast", [&](auto& f) { WriteBE16(&f[kFEPackageHeaderSize + firstAnim + 16], 3); },
         "unknown cast type"},
        {"scene handle in the file", [&](auto& f) { SetImageWord(f, resources + 8, 2); }, "scene handle"},
        {"open ring", [&](auto& f) { SetImageWord(f, firstSlide, 0xFFFFFFFFu); }, "is open"},
        {"crossed ring", [&](auto& f) { SetImageWord(f, firstSlide + 4, firstSlide); }, "does not link back"},
        {"unterminated name", [&](auto& f) { std::memset(&f[kFEPackageHeaderSize + presentation + 12], 'A', 32); },
         "not terminated"},
        {"NaN time", [&](auto& f) { WriteBEF32(&f[kFEPackageHeaderSize + firstSlide + 16], std::nanf("")); },
         "not a finite"},
        {"instance inside itself",
         [&](auto& f) {
             // A child ring's pointer names its last element, so one more step is needed to reach
             // Message, the first child.
             const u32 message = ImageWord(f, ImageWord(f, layer + 8)); // the layer's first child
             // The layer becomes a child of its own child. It is alone in its ring, so the ring
             // checks still hold and only the nesting check can object.
             SetImageWord(f, message + 8, layer);
         },
         "nests inside itself"},
        {"keys out of order",
         [&](auto& f) {
             const u32 lastKey = ImageWord(f, firstAnim + 24);
             // The last key moves from time 1 to -1, before the first key at 0.
             WriteBEF32(&f[kFEPackageHeaderSize + lastKey + 12], -1.0f);
         },
         "time order"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so damages never add up.
        std::vector<u8> file = good;
        c.mDamage(file);
        Decoded d = DecodeFile(file);
        EXPECT_EQ(nullptr, d.mPackage) << c.mpName;
        // Matching the text shows that the intended check refused the file, not an earlier one.
        EXPECT_NE(std::string::npos, d.mWhy.find(c.mpWhy)) << c.mpName << ": " << d.mWhy;
        // The listing has to report the same damaged file as an error too.
        const std::string listing = ListPackage(file.data(), file.size());
        EXPECT_NE(std::string::npos, listing.find("Error: ")) << c.mpName;
    }
}

// The time line is walked recursively: nesting must be a tree of bounded depth.
TEST(FEPackage, NestingMustEndAndStayShallow)
{
    std::string deep = "presentation P\n  slide S start=0 duration=1\n";
    // Each group is indented two spaces more than its parent, so G0 to G65 form one chain of 66
    // levels, past the limit of 64.
    for (int level = 0; level < 66; ++level)
        deep += std::string(4 + 2 * level, ' ') + "group G" + std::to_string(level) + "\n";
    // In the first case C's own slide places C again, so a recursive walk of it would never end.
    const struct {
        std::string mLayout;
        const char* mpWhy;
    } cases[] = {
        {"component C\n  slide S start=0 duration=1\n    component Inner lib=C\npresentation P\n"
         "  slide S start=0 duration=1\n    component Outer lib=C\n",
         "nests inside itself"},
        {deep, "more than 64 levels deep"},
    };
    for (const auto& c : cases) {
        // The writer accepts both layouts, as CompileLayout checks; it is the loader that refuses
        // them.
        Decoded d = DecodeFile(CompileLayout(c.mLayout));
        EXPECT_EQ(nullptr, d.mPackage);
        EXPECT_NE(std::string::npos, d.mWhy.find(c.mpWhy)) << d.mWhy;
    }
}

// Names holding spaces are written in quotes, as names and as values.
TEST(FEPackage, QuotedNamesKeepTheirSpaces)
{
    const Decoded d = DecodeFile(CompileLayout("presentation P active=\"MENU IN\"\n  slide \"MENU IN\" start=0 duration=1\n"
                                               "    layer \"SUDDEN DEATH\"\n"));
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    FEPresentation* p = d.mPackage->GetPresentation();
    // The quoted active= value has to match the quoted slide name, space included, for this
    // pointer to be set.
    ASSERT_NE(nullptr, p->m_pActiveSlide);
    EXPECT_STREQ("MENU IN", p->m_pActiveSlide->m_szName);
    ASSERT_NE(nullptr, p->m_pActiveSlide->pChildren);
    EXPECT_STREQ("SUDDEN DEATH", p->m_pActiveSlide->pChildren->m_szName);
    // The space is part of the hashed name, and only the letter case is folded.
    EXPECT_EQ(zkStringLowerHash("sudden death"), p->m_pActiveSlide->pChildren->m_hashID);
}

TEST(FEPackage, EveryLayoutOfTheDefaultDiscCompilesAndLoads)
{
    const std::filesystem::path folder = std::filesystem::path(ZK_SOURCE_DIR) / "data/src/fe/layouts";
    u32 count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        // The parentheses around the first iterator keep this line from being parsed as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file name without its extension becomes the package name.
        const std::vector<u8> file = CompileLayout(text, entry.path().stem().string());
        Decoded d = DecodeFile(file);
        EXPECT_NE(nullptr, d.mPackage) << entry.path() << ": " << d.mWhy;
        ++count;
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_LT(0u, count);
}
