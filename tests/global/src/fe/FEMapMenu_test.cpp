// The map menu: moves over the neighbour map with and without a neighbour, greyed inactive icons, sounds only
// when the menu makes them, and lookups by unknown or shared ids.
#include "global/src/fe/FEMapMenu.h"

#include "engine/global/src/fe/FEFinder.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/FrontEndFixtures.h"

namespace {

// Drives a map menu over three icons and checks what a move, a lookup or a change of activity does
// to the selection, the highlighter, the icon colours and the sounds. The fixture decodes the
// layout once per test, and each menu is built on the same icon instances, so colours and
// positions set through one menu remain for the next. The icons sit at different positions, so the
// highlighter's position tells which item it was put on. Tests write the selected index directly
// to choose where a move starts.
const char* const kLayout = "image Icon texture=t colour=200,100,50,255\n"
                            "image Hi texture=t\n"
                            "presentation P\n  slide Slide1 start=0 duration=1\n"
                            "    layer Layer\n"
                            "      image A lib=Icon pos=-100,50,0\n"
                            "      image B lib=Icon pos=100,50,0\n"
                            "      image C lib=Icon pos=-100,-50,2\n"
                            "      image Hi lib=Hi pos=7,8,9\n";

// Items 10 (A) and 20 (B) side by side, 30 (C) below A; C's right names 99, which no item has.
class FEMapMenuTest : public FrontEndSceneTest {
protected:
    void SetUp() override
    {
        FrontEndSceneTest::SetUp();
        mDecoded = DecodeFile(CompileLayout(kLayout));
        ASSERT_NE(nullptr, mDecoded.mPackage) << mDecoded.mWhy;
        FEPresentation* p = mDecoded.mPackage->GetPresentation();
        for (int i = 0; i < 3; ++i)
            mpIcons[i] = FEFinder<TLInstance, 3>::Find(p, "Slide1", "Layer", InlineHasher(kNames[i]));
        mpHi = FEFinder<TLInstance, 3>::Find(p, "Slide1", "Layer", "Hi");
    }
    // The numbers after the icon are the left, right, up and down neighbour ids, with -1 for none.
    // The items get indices 0, 1 and 2 in the order they are added, which the tests rely on when
    // they set the index.
    void Build(FEMapMenu& m)
    {
        m.AddItem(10, mpIcons[0], -1, 20, -1, 30, true);
        m.AddItem(20, mpIcons[1], 10, -1, -1, -1, true);
        m.AddItem(30, mpIcons[2], -1, 99, 10, -1, true);
    }
    // Returns a copy as a vector, so one EXPECT_EQ compares all three coordinates and prints them
    // when they differ.
    static std::vector<float> Pos(const TLInstance* i)
    {
        const zkVector3* p = i->GetPosition();
        return {p->x, p->y, p->z};
    }
    static std::vector<int> Colour(TLInstance* i)
    {
        const zkColour* c = i->GetColour();
        return {c->c[0], c->c[1], c->c[2], c->c[3]};
    }

    static constexpr const char* kNames[3] = {"A", "B", "C"};
    // Holds the package that the instances below were found in, so it must live as long as they
    // are used.
    Decoded mDecoded;
    TLInstance* mpIcons[3] = {};
    TLInstance* mpHi = nullptr;
};

} // namespace

TEST_F(FEMapMenuTest, MovesOverTheNeighbourMap)
{
    // An id of -1 makes the move fail and leaves the highlighter alone. An id that no item has,
    // like 99, makes the move succeed: the selection stays on 30 and the highlighter is placed on
    // that item.
    const struct {
        const char* mpWhat;
        s32 mFrom;
        NavDirection mDir;
        bool mResult;
        s32 mTo;
        std::vector<float> mHi;
    } cases[] = {
        {"no neighbour up", 10, DIR_UP, false, 10, {7, 8, 9}},
        {"right to B", 10, DIR_RIGHT, true, 20, {100, 50, 0}},
        {"down to C", 10, DIR_DOWN, true, 30, {-100, -50, 2}},
        {"unknown neighbour id keeps C, highlighter onto it", 30, DIR_RIGHT, true, 30, {-100, -50, 2}},
        {"left from B", 20, DIR_LEFT, true, 10, {-100, 50, 0}},
    };
    for (const auto& c : cases) {
        FEMapMenu m(mpHi, true);
        Build(m);
        // Turns an id into its index: 10 gives 0, 20 gives 1, 30 gives 2. This holds only while
        // Build adds the ids in steps of ten.
        m.m_currentSelectIndex = static_cast<s8>(c.mFrom / 10 - 1);
        // No icon is at this position, so finding the highlighter still here after the move proves
        // that it was not touched.
        mpHi->SetAssetPosition(7, 8, 9);
        const bool moved = c.mDir == DIR_UP     ? m.MoveUp(true)
                           : c.mDir == DIR_DOWN ? m.MoveDown(true)
                           : c.mDir == DIR_LEFT ? m.MoveLeft(true)
                                                : m.MoveRight(true);
        EXPECT_EQ(c.mResult, moved) << c.mpWhat;
        EXPECT_EQ(c.mTo, m.GetSelectedItem()) << c.mpWhat;
        EXPECT_EQ(c.mHi, Pos(mpHi)) << c.mpWhat;
    }
}

TEST_F(FEMapMenuTest, MovesSoundOnlyWhenTheMenuMakesSounds)
{
    Sounds("sfx_option_scroll_up = WORLDSFX_FE_DENY\nsfx_option_scroll_down = WORLDSFX_FE_DENY\n");
    const struct {
        bool mMakeSounds;
        bool mPlay;
        s32 mFrom; // index
        bool mUp;
        int mPlays;
    } cases[] = {
        {true, true, 0, true, 0},  // no neighbour: silent
        {true, true, 0, false, 1}, // down to C
        {true, false, 0, false, 0},
        {false, true, 0, false, 0},
        {true, true, 2, true, 1},
    };
    for (const auto& c : cases) {
        FEMapMenu m(mpHi, c.mMakeSounds);
        Build(m);
        m.m_currentSelectIndex = static_cast<s8>(c.mFrom);
        // The trace starts after the menu is built, and anew for each case, so it counts the
        // sounds of this one move.
        ScopedCallTrace trace;
        c.mUp ? m.MoveUp(c.mPlay) : m.MoveDown(c.mPlay);
        EXPECT_EQ(static_cast<u32>(c.mPlays), zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    }
}

TEST_F(FEMapMenuTest, InactiveIconsAreGreyedFromTheAuthoredColour)
{
    FEMapMenu m(mpHi, false);
    Build(m);
    m.SetItemActive(20, false);
    // Greying takes each colour channel to about a third, rounded down, and keeps alpha: 200, 100,
    // 50 becomes 66, 33, 16. Greying the greyed colour again would give about 22 for red.
    EXPECT_EQ((std::vector<int>{66, 33, 16, 255}), Colour(mpIcons[1]));
    EXPECT_FALSE(m.IsItemActive(20));
    m.SetItemActive(20, false); // from the authored colour again, not the greyed one
    EXPECT_EQ((std::vector<int>{66, 33, 16, 255}), Colour(mpIcons[1]));
    m.SetItemActive(20, true);
    EXPECT_EQ((std::vector<int>{200, 100, 50, 255}), Colour(mpIcons[1]));
    // Item 40 shares its icon with item 10, and adding it as inactive is enough to grey that icon.
    m.AddItem(40, mpIcons[0], -1, -1, -1, -1, false);
    EXPECT_EQ((std::vector<int>{66, 33, 16, 255}), Colour(mpIcons[0]));
    m.SetAllItemsActive();
    EXPECT_EQ((std::vector<int>{200, 100, 50, 255}), Colour(mpIcons[0]));
    // An inactive item can be selected; the caller asks before accepting.
    m.SetItemActive(30, false);
    // A is the only item with a neighbour below, so this success also shows that the filled menu
    // starts on A.
    EXPECT_TRUE(m.MoveDown(false));
    EXPECT_FALSE(m.IsSelectedItemActive());
}

TEST_F(FEMapMenuTest, LookupsByUnknownOrSharedIds)
{
    FEMapMenu m(mpHi, false);
    Build(m);
    m.AddItem(20, mpIcons[2], -1, -1, -1, -1, true); // shares B's id
    // Index 2 is item 30, the selection that the unknown id 77 must leave in place while the
    // highlighter is put back onto it.
    m.m_currentSelectIndex = 2;
    mpHi->SetAssetPosition(7, 8, 9);
    m.SetSelectedItem(77);
    EXPECT_EQ(30, m.GetSelectedItem());
    EXPECT_EQ((std::vector<float>{-100, -50, 2}), Pos(mpHi));
    // Items 1 and 3 both have id 20. The first one added wins, here and in SetItemActive below.
    m.SetSelectedItem(20);
    EXPECT_EQ(1, m.m_currentSelectIndex);
    m.SetItemActive(20, false);
    EXPECT_FALSE(m.m_items[1].Active);
    EXPECT_TRUE(m.m_items[3].Active);
    // Changes through an unknown id must do nothing. The loop then checks that the null passed to
    // ChangeItem did not replace an item's icon.
    m.SetItemActive(77, false);
    m.ChangeItem(77, nullptr);
    EXPECT_FALSE(m.IsItemActive(77));
    for (s32 i = 0; i < m.m_numItems; ++i) {
        EXPECT_NE(nullptr, m.m_items[i].Icon);
    }

    FEMapMenu empty(mpHi, true);
    EXPECT_FALSE(empty.MoveUp(true));
    EXPECT_EQ(-1, empty.GetSelectedItem());
    EXPECT_FALSE(empty.IsSelectedItemActive());

    // The menu takes null for the highlighter and for the icons. AddItem returns the new item's
    // index until kMaxItems is reached, then -1 with an error.
    FEMapMenu full(nullptr, false);
    for (int i = 0; i < FEMapMenu::kMaxItems; ++i)
        ASSERT_EQ(i, full.AddItem(i, nullptr, -1, -1, -1, -1, true));
    zkCapturePrints prints;
    EXPECT_EQ(-1, full.AddItem(99, nullptr, -1, -1, -1, -1, true));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: map menu full"));
}
