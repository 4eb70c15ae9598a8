// The trophy room over the default disc's layout: the list wraps both ways, each entry replaces the room by its
// trophy page for browsing (the super cups' even while they are locked), A sounds without a callback, and B goes
// back to the main menu.
#include "TrophyPageFixtures.h"

#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/MilestoneTrophyScene.h"
#include "global/src/fe/SpoilsScene.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

namespace {

class SpoilsSceneTest : public TrophyPageTest {
protected:
    SpoilsScene* Open()
    {
        auto* room = dynamic_cast<SpoilsScene*>(Menus()->Push(SCENE_TROPHY_ROOM, SCREEN_FORWARD, false));
        Process();
        return room;
    }
    // The slide of entry i's highlight ("MENU ITEM" i + 2).
    static std::string Highlight(const SpoilsScene* room, int i)
    {
        const TLComponentInstance* item = room->mMenuItems.mMenuItems[i].mType;
        const auto* high = FEFinder<TLComponentInstance>::Find(item->GetActiveSlide(), "highlite");
        return SlideOf(item) + "/" + SlideOf(high);
    }
};

} // namespace

TEST_F(SpoilsSceneTest, TheListWrapsBothWaysAndOpensOnlyTheCurrentEntry)
{
    zkCapturePrints prints;
    SpoilsScene* room = Open();
    ASSERT_NE(nullptr, room);
    ASSERT_EQ(3, room->mMenuItems.mNumItemsAdded);
    EXPECT_EQ((std::vector<std::string>{"in/in", "out/out", "out/out"}),
              (std::vector<std::string>{Highlight(room, 0), Highlight(room, 1), Highlight(room, 2)}));
    Frame(kPadUp);
    EXPECT_EQ(2, room->mMenuItems.mCurrentIndex) << "up on the first entry";
    EXPECT_EQ("in/in", Highlight(room, 2));
    EXPECT_EQ("out/out", Highlight(room, 0));
    Frame(kPadDown);
    EXPECT_EQ(0, room->mMenuItems.mCurrentIndex) << "down on the third entry";
    EXPECT_EQ("in/in", Highlight(room, 0));
    EXPECT_EQ("out/out", Highlight(room, 2));
    const std::string out = prints.Take();
    EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: ")) << out;
}

TEST_F(SpoilsSceneTest, EachEntryReplacesTheRoomByItsPageForBrowsing)
{
    struct Case {
        int mDowns;
        SceneList mScene;
        eTrophyType mTrophy;
    };
    // The super cups are locked in a new game: their page opens all the same.
    const Case cases[] = {{0, SCENE_CUP_TROPHY, TROPHY_TONIC_CUP},
                          {1, SCENE_CUP_TROPHY, TROPHY_SUPER_TONIC_CUP},
                          {2, SCENE_MILESTONE_TROPHY, TROPHY_VETERAN_CUP}};
    ASSERT_FALSE(Info()->IsSuperCupModeUnlocked());
    for (const Case& c : cases) {
        Open();
        for (int i = 0; i < c.mDowns; ++i)
            Frame(kPadDown);
        EXPECT_EQ(1, CountSound("sfx_accept", [&] { Frame(kPadA); })) << c.mDowns;
        ASSERT_EQ(std::vector<SceneList>{c.mScene}, Stack()) << c.mDowns;
        const auto* page = dynamic_cast<TrophyPageScene*>(Top());
        ASSERT_NE(nullptr, page) << c.mDowns;
        EXPECT_EQ(c.mTrophy, page->mTrophy) << c.mDowns;
        EXPECT_EQ(ButtonComponent::BS_B_ONLY, page->mButtonState) << c.mDowns;
        EXPECT_FALSE(page->mIsNew) << c.mDowns;
        Menus()->Pop();
        Process();
    }
}

TEST_F(SpoilsSceneTest, ASoundsWithoutACallbackAndBGoesBackToTheMainMenu)
{
    SpoilsScene* room = Open();
    room->mMenuItems.mMenuItems[0].mCallbacks[MenuItem<TLComponentInstance>::APPLY] = {};
    EXPECT_EQ(1, CountSound("sfx_accept", [&] { Frame(kPadA); }));
    EXPECT_EQ(std::vector<SceneList>{SCENE_TROPHY_ROOM}, Stack());
    Frame(kPadB);
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack());
}
